#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

#include "characters/motion_track.h"
#include "kit/scene/material.h"
#include "kit/scene/model.h"

class fk_BaseObject;
class fk_Image;
class fk_Shape;
class fk_World;

// An articulated character built from kit models. Every object of its Metasequoia model file
// gives one joint model (a pivot) and one mesh model (the object's shape and material, hung on
// the joint); joint 0, the base joint "<base>", carries all the others and hangs under root,
// through which the game places and turns the whole character.
//
// Load order: readMQO (clears, then builds joints and meshes), readFKC (places and links the
// joints), then readFKM once per motion, in the order that fixes the motion numbers.
//
// The mesh models are deleted by clear, by readMQO and by the destructor: a character must not
// be cleared, read again or destroyed while it stands in a scene that is drawn afterwards.
class CharacterModel {
public:
    // One joint model per joint, index = joint number; joint k >= 1 belongs to the k-th object of
    // the model file. Owned.
    std::vector<fk_Model*> jointModels;
    // The shape of joint k at index k - 1 (an fk_IndexFaceSet or an fk_IFSTexture), shared through
    // the shape cache. An entry may be null only while a read is failing.
    std::vector<fk_Shape*> shapes;
    // One mesh model per joint, hung on its joint; mesh 0 has no shape. Owned. These are the
    // models that enter the scene.
    std::vector<fk_Model*> meshModels;
    std::vector<fk_Material> materials;              // one per material of the model file, in order
    std::vector<int> objectMaterial;                 // per object, index into materials of its first face
    std::vector<fk_Image*> textures;                 // one per texture name, shared through the texture cache
    std::vector<std::string> textureNames;           // distinct texture file names, in order of first use
    std::vector<int> materialTexture;                // per material, index into textureNames, -1 = none
    int jointCount = 0;                              // objects + 1; 0 while the character is empty
    std::vector<std::string> objectNames;            // "<base>", then each object's name; index = joint
    std::map<int, int> parentTable;                  // child joint to parent joint
    bool linked = false;                             // the joints have been linked since the last clear
    std::vector<std::vector<MotionTrack>> motions;   // per motion, one track per joint
    std::vector<int> motionFrame;                    // per motion, its playback position
    std::vector<int> motionLength;                   // per motion, its length in frames
    std::vector<bool> jointShown;                    // per joint, whether playback shows its mesh
    int currentMotion = 0;                           // the motion advanceMotion played last
    // Top of the model tree: joint 0 hangs under it. No shape; never enters a scene. The game
    // moves and turns the character only through it.
    fk_Model root;

    CharacterModel();
    ~CharacterModel();
    CharacterModel(const CharacterModel&) = delete;
    CharacterModel& operator=(const CharacterModel&) = delete;

    // Releases everything the character holds (shared images and shapes lose one user and are
    // deleted with their last) and sets the defaults. root keeps its placement.
    void clear();

    // Enters (removes) the mesh models 0 .. jointCount - 1 into (from) the scene. Joint models and
    // root never enter. A listed mesh moves to the end of the scene's list; an absent one is
    // ignored on removal. A null scene does nothing.
    void addToScene(fk_World* scene);
    void removeFromScene(fk_World* scene);

    // --- readers: true on success ---
    // Metasequoia model: clears, then reads materials, textures and one joint and mesh per
    // object. On failure the character is left empty.
    bool readMQO(const std::string& path);
    // FKC joint file: parent table and joint positions; links the joints on success.
    bool readFKC(const std::string& path);
    // The same, from text already open (the reader behind the path form).
    bool readFKC(std::istream& in);
    // FKM motion file of any version; appends it as the next motion. A failure appends nothing.
    bool readFKM(const std::string& path);
    bool readFKM03(const std::string& path);
    bool readFKM031(const std::string& path);

    // Hangs every joint under its parent joint, every mesh under its joint and joint 0 under
    // root; once per load. Called by readFKC at the end of a successful read.
    void linkJoints();

    // --- playback ---
    // Plays motion i for one frame and poses every joint; a switch of motion starts it from its
    // beginning. False, with nothing changed, for an index outside the motions or a length of 0.
    bool advanceMotion(int i);
    // Poses every joint at the frame of motion i; the playback position stays.
    void applyMotionFrame(int i, int frame);
    // Sets the playback position of motion i (0 .. its length); anything else does nothing.
    void seekMotion(int i, int frame);
    // True when motion i's playback position has reached its length; false for a bad index.
    bool isMotionDone(int i) const;

private:
    // The pre-read of the model file: materials, texture names, object names and first-face
    // materials, appended to the lists (not emptied first).
    bool scanMQO(const std::string& path);
};

// The four process-wide maps through which characters read from the same files share their
// images and shapes. They exist from before main until the end of the process and are never
// destroyed, so characters with static storage may release into them in any order at exit.
struct CharacterCaches {
    std::map<std::string, fk_Image*> textureCache;    // texture path -> image
    std::map<std::string, fk_Shape*> shapeCache;      // model path + object name -> shape
    std::map<fk_BaseObject*, int> cacheRefCount;      // cached object -> entries that refer to it
    std::map<fk_BaseObject*, std::string> cacheKey;   // cached object -> its key in its cache
};
CharacterCaches& characterCaches();
