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
    return {(n, p): nights(score_of(n, p)) for n in cal.LEVELS for p in cal.PACES}


def by_pace(n, pace):
    # The faster the clicks, the more a night scores; later levels pay more.
    return (1000 + 20 * n) * 3000 / pace


def test_each_threshold_is_reached_at_its_pace_on_all_nights_but_the_poorest():
    r = results(by_pace)
    t = cal.thresholds(r)
    for n in cal.LEVELS:
        for k in range(3):
            scores = sorted(night.score for night in r[(n, cal.AIMS[k])])
            reached = sum(1 for s in scores if s >= t[n][k])
            assert reached >= len(scores) - 1, (n, k, t[n], scores)


def test_a_threshold_lies_above_the_slower_paces_nights_where_there_is_room():
    r = results(by_pace)
    t = cal.thresholds(r)
    roomy = 0
    for n in cal.LEVELS:
        slow = sorted(night.score for night in r[(n, cal.SLOWER[0])])
        fast = sorted(night.score for night in r[(n, cal.AIMS[0])])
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
