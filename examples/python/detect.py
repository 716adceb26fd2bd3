#!/usr/bin/env python3
"""Runs a detection through the library's plain C interface (detectionapi/detectionapi_c.h) with
ctypes, and prints the overall verdict and every requirement.

    python3 detect.py --library /usr/lib/x86_64-linux-gnu/detectionapi/libdetectionapi.so.1 \\
        [--profile game-2027.ini] [--scope 'Software\\MyStudio\\MyGame'] \\
        [--texts /usr/share/detectionapi/interpreter_local.ini]

Exits with 0 when the detection ran (whatever its verdict), 1 when a call failed.
"""
import argparse
import ctypes
import sys

OK = 0
VERDICTS = {0: "passed", 1: "failed", 2: "below recommended", 4: "not evaluated"}
REQUIREMENTS, INFORMATION = 0, 1


class Record(ctypes.Structure):
    """detectionapi_record: fields only ever added at the end; struct_size says how many we know."""
    _fields_ = [
        ("struct_size", ctypes.c_size_t),
        ("tag", ctypes.c_char_p),
        ("name", ctypes.c_char_p),
        ("description", ctypes.c_char_p),
        ("value", ctypes.c_char_p),
        ("verdict", ctypes.c_int),
        ("group", ctypes.c_char_p),
        ("unit", ctypes.c_char_p),
        ("minimum", ctypes.c_char_p),
        ("recommended", ctypes.c_char_p),
        ("note", ctypes.c_char_p),
        ("has_number", ctypes.c_int),
        ("number", ctypes.c_double),
        ("has_minimum_number", ctypes.c_int),
        ("minimum_number", ctypes.c_double),
        ("has_recommended_number", ctypes.c_int),
        ("recommended_number", ctypes.c_double),
    ]


class Detection:
    """One application of the library, released when the object goes."""

    def __init__(self, library_path, scope=None, texts=None):
        self.lib = ctypes.CDLL(library_path)
        application_p = ctypes.c_void_p
        self.lib.detectionapi_set_settings_scope.argtypes = [ctypes.c_char_p]
        self.lib.detectionapi_set_localization_file.argtypes = [ctypes.c_char_p]
        self.lib.detectionapi_create.argtypes = [ctypes.POINTER(application_p), ctypes.c_char_p, ctypes.c_size_t]
        self.lib.detectionapi_release.argtypes = [ctypes.POINTER(application_p)]
        self.lib.detectionapi_apply_profile_file.argtypes = [application_p, ctypes.c_char_p, ctypes.c_char_p,
                                                             ctypes.c_size_t]
        self.lib.detectionapi_run.argtypes = [application_p, ctypes.c_char_p, ctypes.c_size_t]
        self.lib.detectionapi_verdict.argtypes = [application_p, ctypes.POINTER(ctypes.c_int)]
        self.lib.detectionapi_record_count.argtypes = [application_p, ctypes.c_int, ctypes.POINTER(ctypes.c_size_t)]
        self.lib.detectionapi_get_record.argtypes = [application_p, ctypes.c_int, ctypes.c_size_t,
                                                     ctypes.POINTER(Record)]
        self.lib.detectionapi_result.argtypes = [application_p, ctypes.c_char_p, ctypes.c_size_t,
                                                 ctypes.POINTER(ctypes.c_char_p)]
        if scope is not None:
            self._check(self.lib.detectionapi_set_settings_scope(scope.encode()), "the scope is no registry path")
        if texts is not None:
            self._check(self.lib.detectionapi_set_localization_file(texts.encode()), "no localization file")
        self.app = application_p()
        self._call(self.lib.detectionapi_create, ctypes.byref(self.app))

    def close(self):
        if self.app:
            self.lib.detectionapi_release(ctypes.byref(self.app))

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def _check(self, status, message):
        if status != OK:
            raise RuntimeError(f"status {status}: {message}")

    def _call(self, function, *arguments):
        message = ctypes.create_string_buffer(1024)
        self._check(function(*arguments, message, len(message)), message.value.decode(errors="replace"))

    def apply_profile(self, path):
        self._call(self.lib.detectionapi_apply_profile_file, self.app, path.encode())

    def run(self):
        self._call(self.lib.detectionapi_run, self.app)

    def verdict(self):
        verdict = ctypes.c_int()
        self._check(self.lib.detectionapi_verdict(self.app, ctypes.byref(verdict)), "no verdict")
        return VERDICTS.get(verdict.value, str(verdict.value))

    def records(self, which):
        count = ctypes.c_size_t()
        self._check(self.lib.detectionapi_record_count(self.app, which, ctypes.byref(count)), "no records")
        for index in range(count.value):
            record = Record(struct_size=ctypes.sizeof(Record))
            self._check(self.lib.detectionapi_get_record(self.app, which, index, ctypes.byref(record)), "no record")
            yield {name: (value.decode(errors="replace") if isinstance(value, bytes) else value)
                   for name, value in ((field, getattr(record, field)) for field, _ in Record._fields_)}

    def result(self, key, index=0):
        value = ctypes.c_char_p()
        status = self.lib.detectionapi_result(self.app, key.encode(), index, ctypes.byref(value))
        return value.value.decode(errors="replace") if status == OK else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", required=True, help="path of libdetectionapi.so (or detectionapi.dll)")
    parser.add_argument("--profile", help="a requirement profile file to judge against")
    parser.add_argument("--scope", help="the settings scope of this program")
    parser.add_argument("--texts", help="the localization file of the display texts")
    arguments = parser.parse_args()
    try:
        with Detection(arguments.library, arguments.scope, arguments.texts) as detection:
            if arguments.profile:
                detection.apply_profile(arguments.profile)
            detection.run()
            print(f"Logical processors: {detection.result('cpu.cores.logical')}")
            for record in detection.records(REQUIREMENTS):
                print(f"{VERDICTS.get(record['verdict'], '?'):17}  {record['name']}: {record['value']}"
                      f"  ({record['description']})")
            print(f"Overall verdict: {detection.verdict()}")
    except (OSError, RuntimeError) as failure:
        print(f"detect.py: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
