"""The calibration's grade rule (tools/levels/calibrate.py): from the scores paced players make
over the nights, each threshold is reached at its pace on all nights but the poorest, stays
above the next slower pace's nights but its best where there is room, and the goals never
fall from one level to the next."""

from tools.levels import calibrate as cal


def nights(base, spread=0.1):
    """NIGHTS scores around base, the poorest and the best a spread away."""
    n = cal.NIGHTS
    return [cal.Night(round(base * (1 - spread + 2 * spread * i / (n - 1))), 0, 100.0, 0.0) for i in range(n)]


def results(score_of):
    """Every level and pace played: score_of(level, pace) gives the nights' middle score."""
    return {(n, p): nights(score_of(n, p)) for n in cal.LEVELS for p in cal.paces_of(n)}


def by_pace(n, pace):
    # The faster the clicks, the more a night scores; later levels pay more.
    return (1000 + 20 * n) * 3000 / pace


def test_each_threshold_is_reached_at_its_pace_on_all_nights_but_the_poorest():
    r = results(by_pace)
    t = cal.thresholds(r)
    for n in cal.LEVELS:
        for k in range(3):
            scores = sorted(night.score for night in r[(n, cal.aim(n, k))])
            reached = sum(1 for s in scores if s >= t[n][k])
            assert reached >= len(scores) - 1, (n, k, t[n], scores)


def test_a_threshold_lies_above_the_slower_paces_nights_where_there_is_room():
    r = results(by_pace)
    t = cal.thresholds(r)
    roomy = 0
    for n in cal.LEVELS:
        slow = sorted(night.score for night in r[(n, cal.slower(n, 0))])
        fast = sorted(night.score for night in r[(n, cal.aim(n, 0))])
        if slow[-2] * cal.MISS < fast[1] * cal.REACH:
            roomy += 1
            assert t[n][0] > slow[-2], (n, t[n], slow)
    assert roomy > 0


def test_goals_never_fall_and_grades_rise_within_a_level():
    # A level in the middle that scores far more than its neighbours does not lift the curve
    # above what its later neighbours reach: it is pooled down.
    r = results(lambda n, p: by_pace(n, p) * (3 if n == 20 else 1))
    t = cal.thresholds(r)
    goals = [t[n][0] for n in cal.LEVELS]
    assert goals == sorted(goals)
    for n in cal.LEVELS:
        assert t[n][0] < t[n][1] < t[n][2], (n, t[n])
    assert t[20][0] <= cal.rounded(cal.reach(r, 21, 0))


def test_thresholds_are_rounded_to_steps_that_grow_with_the_score():
    assert cal.rounded(1234) == 1230
    assert cal.rounded(12345) == 12300
    assert cal.rounded(54321) == 54300
    assert cal.rounded(3) == 10


def test_most_and_median():
    assert cal.most([0, 3, 3, 3, 1, 2]) == 2
    assert cal.median([1, 2, 3, 10]) == 2.5


def test_the_first_levels_goals_are_set_for_a_slower_pace_that_tightens_to_3_s():
    paces = [cal.aim(n, 0) for n in cal.LEVELS]
    assert paces == sorted(paces, reverse=True)
    assert cal.aim(1, 0) >= 6000 and all(cal.aim(n, 0) >= 5000 for n in range(1, 6))
    assert all(cal.aim(n, 0) == 3000 for n in cal.LEVELS if n >= 12)
    assert cal.slower(1, 0) == 2 * cal.aim(1, 0) and cal.slower(20, 0) == 6000
    assert cal.aim(1, 1) == 2000 and cal.aim(1, 2) == 1300
    # the goal is set from the level's own goal pace: a level whose goal pace scores less gets
    # a lower goal than at 3 s
    r = results(by_pace)
    t = cal.thresholds(r)
    scores = sorted(night.score for night in r[(1, cal.aim(1, 0))])
    assert t[1][0] <= scores[1]
