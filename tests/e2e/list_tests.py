"""Prints every test of the scripts given as unittest would run it, one a line:
SCRIPT|CLASS|METHOD. CMake registers the end-to-end tests from this list when it configures,
so a test added to a script is run without being listed anywhere.

Usage: list_tests.py SCRIPT...
"""

import importlib.util
import os
import sys
import unittest

sys.dont_write_bytecode = True


def tests_of(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from tests_of(item)
        else:
            yield item


def main(scripts):
    for path in scripts:
        folder, name = os.path.split(os.path.abspath(path))
        sys.path.insert(0, folder)
        spec = importlib.util.spec_from_file_location(name[: -len(".py")], path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        found = list(tests_of(unittest.defaultTestLoader.loadTestsFromModule(module)))
        if not found:
            sys.exit(f"{path}: no test found")
        for test in found:
            # A class the loader could not load stands in as a test that fails.
            if isinstance(test, unittest.loader._FailedTest):
                sys.exit(f"{path}: {test._exception}")
            print(f"{name}|{type(test).__name__}|{test._testMethodName}")


if __name__ == "__main__":
    main(sys.argv[1:])
