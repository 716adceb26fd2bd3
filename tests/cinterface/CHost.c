/* A host written in C against the plain C interface alone, compiled as C: it drives a whole
 * detection over the shipped modules and checks what each call answers. Exits 0 when every
 * check held, 1 with the failed checks on standard error otherwise. */
#include "detectionapi/detectionapi_c.h"

#include <stdio.h>
#include <string.h>

static int failures = 0;

#define CHECK(condition)                                                                   \
    do                                                                                     \
    {                                                                                      \
        if (!(condition))                                                                  \
        {                                                                                  \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                                    \
        }                                                                                  \
    } while (0)

static int IsVerdict(int verdict)
{
    return verdict == DETECTIONAPI_PASSED || verdict == DETECTIONAPI_FAILED ||
           verdict == DETECTIONAPI_BELOW_RECOMMENDED || verdict == DETECTIONAPI_NOT_EVALUATED;
}

/* The record tagged tag in list, into record; 0 when there is none. */
static int FindRecord(detectionapi_application* app, int list, const char* tag, detectionapi_record* record)
{
    size_t count = 0;
    size_t i;
    if (detectionapi_record_count(app, list, &count) != DETECTIONAPI_OK)
        return 0;
    for (i = 0; i < count; ++i)
    {
        record->struct_size = sizeof *record;
        if (detectionapi_get_record(app, list, i, record) == DETECTIONAPI_OK && strcmp(record->tag, tag) == 0)
            return 1;
    }
    return 0;
}

int main(void)
{
    detectionapi_application* app = NULL;
    char message[512];
    int verdict = -1;
    size_t count = 0;
    size_t i;
    const char* value = NULL;
    detectionapi_record record;
    detectionapi_video_settings video;
    int status;

    /* Nulls and refused texts are answered, never crashed on. */
    CHECK(detectionapi_create(NULL, message, sizeof message) == DETECTIONAPI_ERROR_ARGUMENT);
    CHECK(detectionapi_release(NULL) == DETECTIONAPI_OK);
    CHECK(detectionapi_release(&app) == DETECTIONAPI_OK);
    CHECK(detectionapi_run(NULL, message, sizeof message) == DETECTIONAPI_ERROR_ARGUMENT);
    CHECK(detectionapi_verdict(NULL, &verdict) == DETECTIONAPI_ERROR_ARGUMENT);
    CHECK(detectionapi_set_settings_scope("Software\\\\Twice") == DETECTIONAPI_ERROR_ARGUMENT);
    CHECK(detectionapi_set_settings_scope("Software\\detectionapi-c-test\\Host") == DETECTIONAPI_OK);

    status = detectionapi_create(&app, message, sizeof message);
    CHECK(status == DETECTIONAPI_OK);
    if (status != DETECTIONAPI_OK || app == NULL)
    {
        fprintf(stderr, "no application: %s\n", message);
        return 1;
    }
    CHECK(message[0] == '\0');

    /* A profile that is not understood changes nothing and says where. */
    status = detectionapi_apply_profile_text(app, "[system]\nMinimumMemoryMiB = lots\n", "bad.ini", message,
                                             sizeof message);
    CHECK(status == DETECTIONAPI_ERROR_PROFILE);
    CHECK(strcmp(message, "bad.ini:2: the value 'lots' of 'MinimumMemoryMiB' is not a whole decimal number") == 0);
    /* A message buffer of one byte holds only the terminator. */
    message[0] = 'x';
    CHECK(detectionapi_apply_profile_text(app, "[nosuchlist]\n", NULL, message, 1) == DETECTIONAPI_ERROR_PROFILE);
    CHECK(message[0] == '\0');

    /* No machine has this much memory: the run fails on it. */
    CHECK(detectionapi_apply_profile_text(app, "[system]\nMinimumMemoryMiB = 100000000\nRecommendedMemoryMiB = 100000000\n",
                                          "huge.ini", message, sizeof message) == DETECTIONAPI_OK);
    CHECK(detectionapi_run(app, message, sizeof message) == DETECTIONAPI_OK);
    CHECK(detectionapi_verdict(app, &verdict) == DETECTIONAPI_OK);
    CHECK(verdict == DETECTIONAPI_FAILED);
    CHECK(FindRecord(app, DETECTIONAPI_REQUIREMENTS, "MemoryRequirement", &record));
    CHECK(record.verdict == DETECTIONAPI_FAILED);
    CHECK(strstr(record.description, "100000000") != NULL);

    /* Every record as data: a tag, a verdict of its list, texts never null. */
    CHECK(detectionapi_record_count(app, DETECTIONAPI_INFORMATION, &count) == DETECTIONAPI_OK);
    CHECK(count > 0);
    for (i = 0; i < count; ++i)
    {
        memset(&record, 0, sizeof record);
        record.struct_size = sizeof record;
        CHECK(detectionapi_get_record(app, DETECTIONAPI_INFORMATION, i, &record) == DETECTIONAPI_OK);
        CHECK(record.tag != NULL && record.tag[0] != '\0');
        CHECK(record.name != NULL && record.value != NULL && record.group != NULL && record.unit != NULL &&
              record.note != NULL && record.minimum != NULL && record.recommended != NULL);
        CHECK(record.verdict == DETECTIONAPI_NOT_EVALUATED);
    }
    record.struct_size = sizeof record;
    CHECK(detectionapi_get_record(app, DETECTIONAPI_INFORMATION, count, &record) == DETECTIONAPI_ERROR_NOT_FOUND);
    CHECK(detectionapi_get_record(app, 7, 0, &record) == DETECTIONAPI_ERROR_ARGUMENT);
    record.struct_size = 8;
    CHECK(detectionapi_get_record(app, DETECTIONAPI_INFORMATION, 0, &record) == DETECTIONAPI_ERROR_ARGUMENT);

    /* A second run with the profile put back shows the second run's records only, judged anew. */
    CHECK(detectionapi_apply_profile_text(app, "[system]\nMinimumMemoryMiB = 1\nRecommendedMemoryMiB = 1\n", "small.ini",
                                          message, sizeof message) == DETECTIONAPI_OK);
    CHECK(detectionapi_run(app, message, sizeof message) == DETECTIONAPI_OK);
    CHECK(FindRecord(app, DETECTIONAPI_REQUIREMENTS, "MemoryRequirement", &record));
    CHECK(record.verdict == DETECTIONAPI_PASSED);
    CHECK(detectionapi_record_count(app, DETECTIONAPI_INFORMATION, &i) == DETECTIONAPI_OK);
    CHECK(i == count);
    CHECK(detectionapi_verdict(app, &verdict) == DETECTIONAPI_OK);
    CHECK(IsVerdict(verdict));

    /* Results by key, the i-th of several values. */
    CHECK(detectionapi_result_count(app, "cpu.cores.logical", &count) == DETECTIONAPI_OK);
    CHECK(count == 1);
    CHECK(detectionapi_result(app, "CPU.Cores.Logical", 0, &value) == DETECTIONAPI_OK);
    CHECK(value != NULL && value[0] >= '1' && value[0] <= '9');
    CHECK(detectionapi_result(app, "cpu.cores.logical", 1, &value) == DETECTIONAPI_ERROR_NOT_FOUND);
    CHECK(detectionapi_result_count(app, "no.such.key", &count) == DETECTIONAPI_OK);
    CHECK(count == 0);
    CHECK(detectionapi_result(app, "no.such.key", 0, &value) == DETECTIONAPI_ERROR_NOT_FOUND);

    /* Video settings: written and read back where there is an adapter, not found where none. */
    memset(&video, 0, sizeof video);
    video.struct_size = sizeof video;
    status = detectionapi_write_video_settings(app, &video, message, sizeof message);
    CHECK(detectionapi_result_count(app, "gpu.count", &count) == DETECTIONAPI_OK);
    CHECK(detectionapi_result(app, "gpu.count", 0, &value) == DETECTIONAPI_OK);
    if (strcmp(value, "0") == 0)
    {
        CHECK(status == DETECTIONAPI_ERROR_NOT_FOUND);
        CHECK(strcmp(message, "no recommended video settings were written") == 0);
    }
    else
    {
        CHECK(status == DETECTIONAPI_OK);
        CHECK(video.width > 0 && video.height > 0);
        CHECK(strcmp(video.detail, "low") == 0 || strcmp(video.detail, "medium") == 0 ||
              strcmp(video.detail, "high") == 0 || strcmp(video.detail, "ultra") == 0);
        printf("video settings: %dx%d %s on %s\n", video.width, video.height, video.detail, video.adapter);
    }

    CHECK(detectionapi_release(&app) == DETECTIONAPI_OK);
    CHECK(app == NULL);
    CHECK(detectionapi_set_settings_scope(NULL) == DETECTIONAPI_OK);
    if (failures == 0)
        printf("C host: every check held\n");
    return failures == 0 ? 0 : 1;
}
