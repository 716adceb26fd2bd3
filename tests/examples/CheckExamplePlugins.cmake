# Runs detect with the example plug-ins in a development folder (DETECTIONAPI_PLUGIN_PATH) and its
# own localization file, and checks the records they make with their display texts (from the
# texts beside the judge) and verdicts; without the variable their records are absent.
# cmake -DDETECT=<detect> -DPLUGINS=<folder> -DWORK=<scratch folder> -P CheckExamplePlugins.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{DETECTIONAPI_REGISTRY} "${WORK}")

set(ENV{DETECTIONAPI_PLUGIN_PATH} "${PLUGINS}")
execute_process(COMMAND "${DETECT}" --lang en --plugins OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(status GREATER 2)
  message(FATAL_ERROR "detect failed (${status}):\n${out}\n${err}")
endif()
# One line per record: verdict, display text, value; the probe stores fixed values, so the
# verdicts are known.
foreach(expected
    "\n  Example label +example machine"
    "\n  Example load +0\\.25"
    "\n  Example acceleration +yes"
    "\n  below recommended +Example cores +6 "
    "\n  passed +Example largest disk \\(MiB\\) +512000 "
    "\n  passed +Example acceleration needed +yes"
    "Example probe"
    "Example judge")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "no match for '${expected}' in:\n${out}")
  endif()
endforeach()
if(out MATCHES "ExampleProbeMissing|Example probe results")
  message(FATAL_ERROR "the judge missed the probe's results:\n${out}")
endif()

unset(ENV{DETECTIONAPI_PLUGIN_PATH})
execute_process(COMMAND "${DETECT}" --lang en OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(out MATCHES "Example")
  message(FATAL_ERROR "example records without DETECTIONAPI_PLUGIN_PATH:\n${out}")
endif()
