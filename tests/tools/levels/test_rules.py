"""The level table's own rules (tools/levels/rules.py) over the committed table and small
changes of it: every step the table has is offered by some level, so the shop's count of all
upgrades can be reached."""

import copy

from tools.levels import rules, table


def offered_steps(rows):
    return [(r["n"], item) for r in rows for item in r["upgrades"].replace(",", " ").split()]


def test_the_committed_table_keeps_its_rules():
    assert rules.check_table(table.read_table()) == []


def test_a_step_the_table_has_but_no_level_offers_is_refused():
    rows = table.read_table()
    cases = [
        # the last bar step taken out of its level's offers
        ("bar", "bar:5"),
        # the rental's last step
        ("rent", "rent:4"),
    ]
    for kind, step in cases:
        changed = copy.deepcopy(rows)
        for r in changed:
            r["upgrades"] = " ".join(i for i in r["upgrades"].replace(",", " ").split() if i != step)
        problems = rules.check_table(changed)
        assert any(p.startswith("%s stops at level" % kind) for p in problems), (step, problems)


def test_every_kind_of_the_table_reaches_its_highest_level_through_the_offers():
    top = {}
    for _, item in offered_steps(table.read_table()):
        k, v = item.split(":")
        top[k] = max(top.get(k, 0), int(v))
    assert top == table.MAX_LEVEL
    assert sum(v - (1 if k in table.STARTING else 0) for k, v in table.MAX_LEVEL.items()) == table.UPGRADE_STEPS


def test_a_goal_pace_that_eases_again_or_leaves_its_range_is_refused():
    rows = table.read_table()
    cases = [
        ("level 13's goal pace is slower than level 12's", 13, 4000),
        ("level 2's goal pace 12000 ms is outside 2000 to 10000", 2, 12000),
    ]
    for expected, n, pace in cases:
        changed = copy.deepcopy(rows)
        for r in changed:
            if r["n"] == n:
                r["goal.pace"] = pace
        assert expected in rules.check_table(changed), expected
