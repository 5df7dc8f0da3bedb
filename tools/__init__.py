"""The project's tools: content generators, the level tool and build helpers.

Generators are modules run from the repository's root, e.g.
    /usr/bin/python3 -m tools.audio.make_sounds [--out DIR] [--check]
"""
