#!/usr/bin/env python3
"""bench/report's reading of the timing library's record of the real loop, on records made here
as the library writes them for a loop paced at 60 frames a second: the figures it takes from a
sound record, and the records it must refuse rather than report from."""

import importlib.machinery
import importlib.util
import os
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
loader = importlib.machinery.SourceFileLoader("report", os.path.join(ROOT, "bench", "report"))
module_description = importlib.util.spec_from_loader("report", loader)
report = importlib.util.module_from_spec(module_description)
loader.exec_module(report)

MS = 1000000
PERIOD = 1000 * MS / 60
RIGHT, Z = 114, 52
EVENTS_NS, FLUSH_NS, LOGIC_NS, DRAW_NS = 12000, 6000, 30000, 3 * MS
SLEEP_CPU_NS = 2000   # entering and leaving the kernel: the wait's own cost, no part of a pass
SWAP_NS, SWAP_CPU_NS = 2 * MS, 300000   # the swap waits for the renderer's threads


class PacedLoop:
    """Records of a loop as the timing library writes them: each pass a tick (the limiter's
    reads and 1 ms sleeps up to its slot, skipped frames undrawn), the key events handed over,
    a drawing and the toolkit's flush, then the game's logic."""

    def __init__(self):
        self.records = []
        self.now = 0
        self.cpu = 0
        self.frame = 0
        self.last_kind = 0

    def write(self, kind, detail=0, second=None):
        self.records.append((kind, detail, self.now, self.cpu if second is None else second))
        self.last_kind = kind

    def tick(self):
        self.frame += 1
        first = self.last_kind not in report.LIMITER_KINDS
        self.write(report.K_READ, second=self.cpu if first else -1)
        late = self.now > (self.frame + 1) * PERIOD
        while not late and self.now <= self.frame * PERIOD:
            self.write(report.K_SLEEP_BEGINS)
            self.now += MS
            self.cpu += SLEEP_CPU_NS
            self.write(report.K_SLEEP_ENDS)
            self.write(report.K_READ, second=-1)
        self.write(report.K_READ, second=-1)
        return not late

    def run(self, passes, keys=(), draw_ns=DRAW_NS):
        """keys: (kind, code, server time) handed over in the first of these passes."""
        for i in range(passes):
            drawn = self.tick()
            self.now += 1000
            for kind, code, server_time in (keys if i == 0 else ()):
                self.write(kind, code, second=server_time)
            self.cpu += EVENTS_NS
            if drawn:
                self.write(report.K_CLEAR)
                self.now += draw_ns
                self.write(report.K_SWAP_BEGINS)
                self.now += SWAP_NS
                self.cpu += SWAP_CPU_NS
                self.write(report.K_SWAP_RETURNS)
            self.cpu += FLUSH_NS
            self.write(report.K_XFLUSH)
            self.cpu += LOGIC_NS
            self.now += 50000

    def hold(self, passes, code=RIGHT):
        """The key pressed, repeated by the server four times a second, and let go after."""
        sent = self.now
        self.run(1, [(report.K_KEY_PRESS, code, 1)])
        for repeat in range(passes // 15):
            self.run(15, [(report.K_KEY_RELEASE, code, 100 + repeat), (report.K_KEY_PRESS, code, 100 + repeat)])
        up = self.now
        self.run(1, [(report.K_KEY_RELEASE, code, 999)])
        return {"key": "Right", "keycode": code, "sent": sent, "up": up}


def fight_with_a_stall(stall_ns=300 * MS):
    """The title, z, a first play frame that stalls, then Right held for a few seconds."""
    loop = PacedLoop()
    loop.run(30)
    loop.run(1, [(report.K_KEY_PRESS, Z, 1)])
    loop.run(1, draw_ns=stall_ns)
    loop.run(60)
    return loop, [loop.hold(300)]


class RealLoopRecordTest(unittest.TestCase):
    def test_a_paced_loop_gives_each_figure_from_its_own_records(self):
        loop, holds = fight_with_a_stall()
        figures = report.analyse_loop(loop.records, Z, holds)
        self.assertEqual(figures["events"]["median"], EVENTS_NS)
        self.assertEqual(figures["flush"]["median"], FLUSH_NS)
        self.assertEqual(figures["logic"]["median"], LOGIC_NS)
        self.assertEqual(figures["pass"]["median"], FLUSH_NS + LOGIC_NS)
        self.assertEqual(figures["whole"]["median"], EVENTS_NS + FLUSH_NS + LOGIC_NS)
        self.assertEqual(figures["swap_wait"]["median"], SWAP_NS - SWAP_CPU_NS)
        self.assertGreater(figures["passes"], 200)
        # The first play frame holds the stall; the frames it made late are skipped, undrawn.
        self.assertEqual(figures["longest"], 0)
        longest_ns, drawn = figures["frames"][0]
        self.assertTrue(drawn)
        self.assertGreater(longest_ns, 300 * MS)
        self.assertLess(longest_ns, 300 * MS + PERIOD)
        skipped = [i for i, (_ns, d) in enumerate(figures["frames"]) if not d]
        self.assertEqual(skipped, list(range(1, len(skipped) + 1)))
        self.assertGreaterEqual(len(skipped), 16)
        self.assertAlmostEqual(figures["tick_rate"], 60.0, delta=1.0)

    def test_records_it_cannot_trust_are_refused(self):
        def a_key_let_go(loop, holds):
            # A release with no press of its time after it, in the middle of the hold.
            at = next(i for i, r in enumerate(loop.records) if r[0] == report.K_KEY_RELEASE and r[3] == 110)
            del loop.records[at + 1]

        def the_keyboard_lost(loop, holds):
            at = next(i for i, r in enumerate(loop.records) if r[0] == report.K_KEY_RELEASE and r[3] == 110)
            loop.records.insert(at, (report.K_FOCUS_OUT, 0, loop.records[at][2], -1))

        def no_z(loop, holds):
            loop.records[:] = [r for r in loop.records if not (r[0] == report.K_KEY_PRESS and r[1] == Z)]

        def no_press_of_the_walking_key(loop, holds):
            holds[0]["keycode"] = RIGHT + 1

        def ticks_run_together(loop, holds):
            # Passes with nothing recorded between their ticks: the limiter's ticks can no
            # longer be told apart.
            loop.records[:] = [r for r in loop.records if r[0] in report.LIMITER_KINDS or r[0] in (
                report.K_KEY_PRESS, report.K_KEY_RELEASE)]

        for spoil, why in ((a_key_let_go, "release of Right"), (the_keyboard_lost, "lost the keyboard"),
                           (no_z, "press of z"), (no_press_of_the_walking_key, "press of Right"),
                           (ticks_run_together, "not recognised")):
            with self.subTest(spoil.__name__):
                loop, holds = fight_with_a_stall()
                spoil(loop, holds)
                with self.assertRaisesRegex(report.LoopFailure, why):
                    report.analyse_loop(loop.records, Z, holds)

    def test_a_loop_that_skips_every_frame_is_not_measured(self):
        # Drawing six periods long: most passes undrawn, too few drawn to judge a pass by.
        loop = PacedLoop()
        loop.run(30)
        loop.run(1, [(report.K_KEY_PRESS, Z, 1)])
        loop.run(61)
        sent = loop.now
        loop.run(1, [(report.K_KEY_PRESS, RIGHT, 1)])
        loop.run(200, draw_ns=100 * MS)
        holds = [{"key": "Right", "keycode": RIGHT, "sent": sent, "up": loop.now}]
        with self.assertRaisesRegex(report.LoopFailure, "drawn play passes"):
            report.analyse_loop(loop.records, Z, holds)


if __name__ == "__main__":
    unittest.main()
