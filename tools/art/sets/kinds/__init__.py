"""The service kinds' pictures, one module per kind (with `common` what they share); the set
tools/art/sets/services.py draws every kind at every level from them."""
