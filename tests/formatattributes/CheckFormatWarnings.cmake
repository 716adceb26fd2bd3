# Compiles one file per list of calls, one call per line, and checks which lines drew a format
# warning. Run with -DCOMPILER -DINCLUDE_DIR -DMISUSE -DCORRECT -DWORK_DIR.
set(_prologue "#include \"detectionapi/log/Logger.h\"
#include \"detectionapi/resultdatabase/IResultDatabase.h\"
void Calls(Log::Logger& l, Detection::IResultDatabase& db, const Detection::IResultDatabase& cdb, const char* text)
{
")
set(_first_line 5)
set(_epilogue "    (void)l, (void)db, (void)cdb, (void)text;\n}\n")

# Writes and compiles <name>.cpp; sets <name>_CALLS (the number of calls) and
# <name>_DIAGNOSTICS in the caller.
function(compile_calls list_file name)
  file(READ "${list_file}" _calls)
  string(REGEX MATCHALL "\n" _newlines "${_calls}")
  list(LENGTH _newlines _count)
  set(_path "${WORK_DIR}/${name}.cpp")
  file(WRITE "${_path}" "${_prologue}${_calls}${_epilogue}")
  execute_process(
    COMMAND "${COMPILER}" -std=c++17 -fsyntax-only -Wall -Wformat=2 -I "${INCLUDE_DIR}" "${_path}"
    RESULT_VARIABLE _result ERROR_VARIABLE _diagnostics OUTPUT_QUIET)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${name}.cpp does not compile:\n${_diagnostics}")
  endif()
  set(${name}_CALLS ${_count} PARENT_SCOPE)
  set(${name}_DIAGNOSTICS "${_diagnostics}" PARENT_SCOPE)
endfunction()

compile_calls("${MISUSE}" misuse)
math(EXPR _last_line "${_first_line} + ${misuse_CALLS} - 1")
set(_missed "")
foreach(_line RANGE ${_first_line} ${_last_line})
  if(NOT misuse_DIAGNOSTICS MATCHES "misuse\\.cpp:${_line}:[0-9]+: warning:[^\n]*-Wformat")
    string(APPEND _missed " ${_line}")
  endif()
endforeach()
if(_missed)
  message(FATAL_ERROR "no format warning on line(s)${_missed} of ${WORK_DIR}/misuse.cpp; compiler said:\n${misuse_DIAGNOSTICS}")
endif()

compile_calls("${CORRECT}" correct)
if(correct_DIAGNOSTICS MATCHES "warning")
  message(FATAL_ERROR "correct calls drew warnings:\n${correct_DIAGNOSTICS}")
endif()
