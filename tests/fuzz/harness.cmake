# The fuzz harnesses, shared by the libFuzzer targets (tests/fuzz) and the replay test of the
# normal build (tests/robustness). Sets:
#   LINKSCRIBE_FUZZ_SOURCES      the harness sources, and the pure tools sources they drive
#   LINKSCRIBE_FUZZ_DEFINITIONS  the compile definitions they need
#   LINKSCRIBE_FUZZ_TARGETS      pairs of target name and harness function
# The pure tools sources are compiled in rather than linked from tools/, which is built only
# with the GUI; the fuzz and sanitizer builds have none.
set(fuzz_dir ${PROJECT_SOURCE_DIR}/tests/fuzz)
set(tools_dir ${PROJECT_SOURCE_DIR}/tools)
set(LINKSCRIBE_FUZZ_SOURCES
    ${fuzz_dir}/fuzz_support.cpp
    ${fuzz_dir}/harnesses.cpp
    ${fuzz_dir}/line_interpreter_fuzz.cpp
    ${fuzz_dir}/file_readers_fuzz.cpp
    ${fuzz_dir}/tools_fuzz.cpp
    ${fuzz_dir}/engine_oracle_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/tests/script/oracle/oracle_interpreter.cpp
    ${PROJECT_SOURCE_DIR}/tests/script/oracle/oracle_runner.cpp)
set(LINKSCRIBE_FUZZ_DEFINITIONS LINKSCRIBE_FUZZ_PROGRAM_DIR="${fuzz_dir}/program")
set(LINKSCRIBE_FUZZ_TARGETS
    line_interpreter FuzzLineInterpreter
    engine_oracle FuzzEngineAgainstOracle
    language_file FuzzLanguageFile)

# The trace harnesses join once conversion/ has the driver.
if(EXISTS ${PROJECT_SOURCE_DIR}/conversion/convert_trace.cpp)
    list(APPEND LINKSCRIBE_FUZZ_SOURCES ${fuzz_dir}/convert_trace_fuzz.cpp)
    list(APPEND LINKSCRIBE_FUZZ_DEFINITIONS LINKSCRIBE_FUZZ_HAVE_CONVERT_TRACE)
    list(APPEND LINKSCRIBE_FUZZ_TARGETS
        tevitel_trace FuzzTevitelTrace
        capidog_trace FuzzCapidogTrace
        watchusb_trace FuzzWatchUsbTrace)
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/ScriptFiles/StartScript.txt)
    list(APPEND LINKSCRIBE_FUZZ_SOURCES ${fuzz_dir}/shipped_scripts_fuzz.cpp)
    list(APPEND LINKSCRIBE_FUZZ_DEFINITIONS LINKSCRIBE_FUZZ_HAVE_SHIPPED_SCRIPTS
         LINKSCRIBE_FUZZ_SHIPPED_PROGRAM_DIR="${PROJECT_SOURCE_DIR}")
    list(APPEND LINKSCRIBE_FUZZ_TARGETS shipped_scripts FuzzShippedScripts)
endif()
if(EXISTS ${tools_dir}/StartupSettings.cpp)
    list(APPEND LINKSCRIBE_FUZZ_SOURCES ${tools_dir}/StartupSettings.cpp)
    list(APPEND LINKSCRIBE_FUZZ_DEFINITIONS LINKSCRIBE_FUZZ_HAVE_STARTUP_SETTINGS)
    list(APPEND LINKSCRIBE_FUZZ_TARGETS startup_settings FuzzStartupSettings)
endif()
if(EXISTS ${tools_dir}/RtfReader.cpp AND EXISTS ${tools_dir}/Cp1252.cpp)
    list(APPEND LINKSCRIBE_FUZZ_SOURCES ${tools_dir}/RtfReader.cpp ${tools_dir}/Cp1252.cpp)
    list(APPEND LINKSCRIBE_FUZZ_DEFINITIONS LINKSCRIBE_FUZZ_HAVE_RTF_READER)
    list(APPEND LINKSCRIBE_FUZZ_TARGETS rtf_reader FuzzRtfReader)
endif()
if(EXISTS ${tools_dir}/SearchUtils.cpp)
    list(APPEND LINKSCRIBE_FUZZ_SOURCES ${tools_dir}/SearchUtils.cpp)
    list(APPEND LINKSCRIBE_FUZZ_DEFINITIONS LINKSCRIBE_FUZZ_HAVE_SEARCH)
    list(APPEND LINKSCRIBE_FUZZ_TARGETS search_text FuzzSearchText)
endif()
