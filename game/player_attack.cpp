// The player's fighting side: the swings of the blade's holder, the blade's hit, the combo and
// its damage rate, and the anima gauge.
#include "game/player.h"

namespace {

constexpr int kSwingEnd = 30;   // the call after this count ends or chains a swing
constexpr int kRestFrom = 21;   // swings 1 and 2 rest, disarmed, from this count on
constexpr int kWindUpTurns = 10;
constexpr int kBladeComboFrames = 60;
constexpr int kThrowComboFrames = 120;
constexpr int kGaugeCalls = 5;   // the gauge steps on the call after this many
constexpr double kGaugeStep = 0.01;

}   // namespace

void Player::alignAttackHolder(fk_Vector direction) {
    const fk_Vector p = bodyModel.getPosition();
    attackHolder.glFocus(p + direction);
    attackHolder.loFocus(0, 0, 1);
}

void Player::startAttack() {
    switch (attackState) {
    case 0:
        attackState = 1;
        hitArmed = true;
        // The wind-up: about 5 degrees to the holder's left per turn.
        for (int i = 0; i < kWindUpTurns; ++i) attackHolder.loFocus(-0.07, 0, -0.8);
        break;
    case 1:
    case 2:
        if (attackCount > 0) nextSwingRequested = true;
        break;
    default: break;
    }
}

void Player::updateAttack() {
    if (attackState == 0) return;
    const int swing = attackState;
    if (attackCount > kSwingEnd) {
        attackCount = 0;
        if (swing != 3 && nextSwingRequested) {
            nextSwingRequested = false;
            hitArmed = true;
            attackState = swing + 1;
        } else {
            attackState = 0;
            hitArmed = false;
            nextSwingRequested = false;
        }
    }

    // The rest of the call belongs to the swing that the call began with.
    if (swing != 3 && attackCount >= kRestFrom) {
        attackCount += 1;
        attackPower = 0;
        hitArmed = false;
        return;
    }
    switch (swing) {
    case 1:   // about 7.1 degrees to the right
        attackHolder.loFocus(0.1, 0, -0.8);
        attackPower = 1;
        break;
    case 2:   // about 7.1 degrees to the left
        attackHolder.loFocus(-0.1, 0, -0.8);
        attackPower = 1;
        break;
    default:   // the finisher: about 17.4 degrees to the right
        attackHolder.loFocus(0.25, 0, -0.8);
        attackPower = 2;
        break;
    }
    attackCount += 1;
}

void Player::lungeForward() {
    velocity.y = 0.0;
    step.x += 0.2 * cameraVector.x;
    step.z += 0.2 * cameraVector.z;
}

bool Player::attackHitTest(HitBox* enemyBox, fk_Vector* move) {
    if (!hitArmed) return false;
    fk_Vector contact;
    if (!bladeBox.sweepTest(enemyBox, move, &contact)) return false;
    hitArmed = false;   // one hit per swing
    if (combo == 0) {
        combo = 1;
        comboTimer = kBladeComboFrames;
    } else if (combo > 0 && comboTimer != 0) {
        combo += 1;
        comboTimer = kBladeComboFrames;
    }
    return true;
}

double Player::takeHitDamage() {
    const double dealt = attackPower * comboRate;
    attackPower = 0;
    return dealt;
}

void Player::addCombo() {
    if (combo == 0) {
        combo = 1;
        comboTimer = kThrowComboFrames;
    } else if (comboTimer > 0) {
        combo += 1;
        comboTimer = kThrowComboFrames;
    }
}

void Player::updateCombo() {
    if (comboTimer > 0) comboTimer -= 1;
    if (comboTimer <= 0) {
        comboTimer = 0;
        combo = 0;
    }
    comboRate = combo >= 2 ? 1.0 + 0.1 * combo : 1.0;
}

void Player::fillAnimaGauge() {
    animaCount += 1;
    if (animaCount > kGaugeCalls) {
        if (animaGauge < 1.0) animaGauge += kGaugeStep;
        animaCount = 0;
    }
}
