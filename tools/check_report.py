"""The source and page checks' one way of ending: every fault on standard error under the
check's name, then their count, exit status 1; with none, one line saying what holds."""
import sys


def report(name, faults, counted, holds):
    """Prints the faults of check `name` and answers its exit status: `counted` follows the
    count of faults ("fault(s) on the pages"), `holds` is said when there are none."""
    for line in faults:
        print("%s: %s" % (name, line), file=sys.stderr)
    if faults:
        print("%s: %d %s" % (name, len(faults), counted), file=sys.stderr)
        return 1
    print("%s: %s" % (name, holds))
    return 0
