#ifndef DETECTIONAPI_DETECTIONAPI_C_H
#define DETECTIONAPI_DETECTIONAPI_C_H

/* The plain C interface of the detection library, for hosts in C, C#, Python or any language with
 * a C foreign-function interface, and for hosts built with another compiler than the library's
 * (an MSVC host on Windows is not tied to GCC's C++ ABI: link it through detectionapi_c.def).
 *
 * Conventions of every function here:
 * - Plain types only; no exception ever leaves a function. Each returns a detectionapi_status:
 *   DETECTIONAPI_OK, or what went wrong.
 * - Where a function takes message and message_size, it writes why it failed there (UTF-8, cut
 *   to message_size - 1 bytes and always terminated), and an empty text when it succeeded. A
 *   null message or a message_size of 0 writes nothing.
 * - A null pointer where an argument is required gives DETECTIONAPI_ERROR_ARGUMENT and changes
 *   nothing.
 * - Texts handed out (const char*) belong to the application: they stay valid until the next
 *   detectionapi_run, detectionapi_apply_profile_*, detectionapi_write_video_settings or
 *   detectionapi_release of that application. Copy what must live longer.
 * - Threads: any thread may call; the library does one call at a time (a second thread waits
 *   for the first), so an application is best driven from one thread.
 *
 * A typical host:
 *
 *     detectionapi_application* app = NULL;
 *     char message[512];
 *     if (detectionapi_create(&app, message, sizeof message) != DETECTIONAPI_OK) { ... }
 *     detectionapi_apply_profile_file(app, "game.ini", message, sizeof message);
 *     detectionapi_run(app, message, sizeof message);
 *     int verdict;
 *     detectionapi_verdict(app, &verdict);
 *     detectionapi_release(&app);
 */

#include <stddef.h>

#if defined(_WIN32)
#  if defined(DETECTIONAPI_BUILDING)
#    define DETECTIONAPI_C_EXPORT __declspec(dllexport)
#  else
#    define DETECTIONAPI_C_EXPORT __declspec(dllimport)
#  endif
#else
#  define DETECTIONAPI_C_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What a call did. */
typedef enum detectionapi_status
{
    DETECTIONAPI_OK = 0,
    DETECTIONAPI_ERROR_ARGUMENT = 1,  /* a required pointer was null, or a text is not acceptable */
    DETECTIONAPI_ERROR_DETECTION = 2, /* loading the modules or the run failed; message says why */
    DETECTIONAPI_ERROR_PROFILE = 3,   /* the profile was not understood, nothing changed; message
                                         holds every error as "file:line: what", one a line */
    DETECTIONAPI_ERROR_NOT_FOUND = 4, /* no such record, result key, value index or video settings */
    DETECTIONAPI_ERROR_PLUGIN = 5,    /* a plug-in threw an exception of its own; message says what */
    DETECTIONAPI_ERROR_MEMORY = 6     /* the memory ran out */
} detectionapi_status;

/* Verdicts: the values of the C++ ETestResult. */
#define DETECTIONAPI_PASSED 0
#define DETECTIONAPI_FAILED 1
#define DETECTIONAPI_BELOW_RECOMMENDED 2
#define DETECTIONAPI_NOT_EVALUATED 4

/* The two lists of records. */
#define DETECTIONAPI_REQUIREMENTS 0
#define DETECTIONAPI_INFORMATION 1

/* An application of the host's own: its modules, its runs and its records. */
typedef struct detectionapi_application detectionapi_application;

/* One record as data. Set struct_size to sizeof(detectionapi_record) before the call: fields are
 * only ever added at the end, and the library fills only those that struct_size covers. Texts are
 * never null (empty when the record has none); the has_ flags tell whether the numbers are set. */
typedef struct detectionapi_record
{
    size_t struct_size;
    const char* tag;         /* the record's tag, e.g. "MemoryRequirement" */
    const char* name;        /* its display name, localized */
    const char* description; /* its description, localized */
    const char* value;       /* its value as text */
    int verdict;             /* DETECTIONAPI_PASSED, ... (information: DETECTIONAPI_NOT_EVALUATED) */
    const char* group;       /* the group the interpreter put it in ("memory", ...); the record
                                descriptions of the interpreter, empty when it gave none */
    const char* unit;        /* "MiB", ...; empty when none */
    const char* minimum;     /* the minimum level as people write it; empty when none */
    const char* recommended; /* the recommended level as people write it; empty when none */
    const char* note;        /* a note for the user; empty when none */
    int has_number;          /* number holds the value as a number */
    double number;
    int has_minimum_number;  /* minimum_number holds the minimum level as a number */
    double minimum_number;
    int has_recommended_number;
    double recommended_number;
} detectionapi_record;

/* The recommended video settings, as the interpreter wrote them to its VideoSettings list. Set
 * struct_size to sizeof(detectionapi_video_settings) before the call. */
typedef struct detectionapi_video_settings
{
    size_t struct_size;
    int width;               /* pixels */
    int height;
    const char* detail;      /* "low", "medium", "high" or "ultra" */
    const char* adapter;     /* the display adapter's name */
    int video_memory_mib;    /* its video memory; -1 when unknown */
} detectionapi_video_settings;

/* Names the settings scope of the process, a registry path below HKEY_CURRENT_USER such as
 * "Software\\MyStudio\\MyGame" (see SetSettingsScope in DetectionAPI.h): call it before the first
 * application is created. Null or "" names none. DETECTIONAPI_ERROR_ARGUMENT for a text that is
 * no registry path (empty key names, control characters, a name above 255 characters). */
DETECTIONAPI_C_EXPORT int detectionapi_set_settings_scope(const char* scope);

/* Makes the file at path (UTF-8 on every system but Windows, the ANSI code page there) the
 * localization file of the records' display texts (see SetIniPath in LocalizedString.h); null or
 * "" leaves lookups without a file, so that each text is its key. Without a call the file is
 * "interpreter_local.ini" beside the host's executable. */
DETECTIONAPI_C_EXPORT int detectionapi_set_localization_file(const char* path);

/* Creates an application, loads the test and interpreter modules found below the library's
 * folder and readies the interpreters, so that a profile can be applied before the run. Writes
 * the application through application (null on failure). A failure to load is
 * DETECTIONAPI_ERROR_DETECTION with the reason in message. */
DETECTIONAPI_C_EXPORT int detectionapi_create(detectionapi_application** application, char* message,
                                              size_t message_size);

/* Releases the application that application holds, with its records and texts, and sets it to
 * null. A null application pointer, or one holding null, does nothing. Always DETECTIONAPI_OK. */
DETECTIONAPI_C_EXPORT int detectionapi_release(detectionapi_application** application);

/* Applies a requirement profile (docs/profiles.md) to the interpreters' thresholds: the file at
 * path, or text reported under file_name (null: "profile"). Valid before a run and after one (the
 * next run judges with it). DETECTIONAPI_ERROR_PROFILE with every error, nothing changed, when
 * it is not understood (a file that cannot be read is an error of line 0). */
DETECTIONAPI_C_EXPORT int detectionapi_apply_profile_file(detectionapi_application* application, const char* path,
                                                          char* message, size_t message_size);
DETECTIONAPI_C_EXPORT int detectionapi_apply_profile_text(detectionapi_application* application, const char* text,
                                                          const char* file_name, char* message, size_t message_size);

/* Runs a detection: every test, then every interpreter. Records of an earlier run of the
 * application are replaced in what this interface shows. */
DETECTIONAPI_C_EXPORT int detectionapi_run(detectionapi_application* application, char* message, size_t message_size);

/* The overall verdict of the last run's requirements through verdict: DETECTIONAPI_FAILED if any
 * failed, else DETECTIONAPI_BELOW_RECOMMENDED if any is below recommended, else DETECTIONAPI_PASSED
 * (also before any run). */
DETECTIONAPI_C_EXPORT int detectionapi_verdict(detectionapi_application* application, int* verdict);

/* How many records the last run made in list (DETECTIONAPI_REQUIREMENTS or
 * DETECTIONAPI_INFORMATION), and record number index (from 0) of that list as data.
 * DETECTIONAPI_ERROR_NOT_FOUND for an index past the end; DETECTIONAPI_ERROR_ARGUMENT for another
 * list or a struct_size below that of the first version of the structure. */
DETECTIONAPI_C_EXPORT int detectionapi_record_count(detectionapi_application* application, int list, size_t* count);
DETECTIONAPI_C_EXPORT int detectionapi_get_record(detectionapi_application* application, int list, size_t index,
                                                  detectionapi_record* record);

/* The values the last run stored under key in the application's result database (keys compare as
 * the database stores them: in lower case): how many there are (0 for a key not stored), and
 * value number index (from 0), exactly as stored. DETECTIONAPI_ERROR_NOT_FOUND for a key not
 * stored or an index past the end. */
DETECTIONAPI_C_EXPORT int detectionapi_result_count(detectionapi_application* application, const char* key,
                                                    size_t* count);
DETECTIONAPI_C_EXPORT int detectionapi_result(detectionapi_application* application, const char* key, size_t index,
                                              const char** value);

/* Lets the first interpreter write the recommended video settings for the last run, then reads
 * them back from the registry list VideoSettings of the shipped interpreter (below the settings
 * scope, or Software\detectionapi, then \system\VideoSettings) into settings.
 * DETECTIONAPI_ERROR_NOT_FOUND when nothing was written (no display adapter, no interpreter). */
DETECTIONAPI_C_EXPORT int detectionapi_write_video_settings(detectionapi_application* application,
                                                            detectionapi_video_settings* settings, char* message,
                                                            size_t message_size);

#ifdef __cplusplus
}
#endif

#endif /* DETECTIONAPI_DETECTIONAPI_C_H */
