"""The generators' random numbers: xorshift32, the same sequence on every Python version
(the library's generator may change between versions, and with it the committed bytes)."""


class Rng:
    def __init__(self, seed, salt=1):
        # The salt keeps the sound and the music generators' streams apart for equal seeds.
        self.s = (seed * 2654435761 + salt) & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def below(self, n):
        return self.next() % n

    def chance(self, p):
        return self.next() / 4294967296.0 < p

    def pick(self, items):
        return items[self.below(len(items))]

    def uniform(self, a=0.0, b=1.0):
        return a + (b - a) * (self.next() / 4294967296.0)

    def noise(self):
        return self.uniform(-1.0, 1.0)
