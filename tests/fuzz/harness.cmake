# The fuzz harnesses, shared by the libFuzzer targets (tests/fuzz) and the replay test of the
# normal build (tests/robustness). Sets:
#   LINKSCRIBE_FUZZ_SOURCES      the harness sources
#   LINKSCRIBE_FUZZ_ORACLE_SOURCES  the oracle's, which engine_oracle compares with (the normal
#                                build links them as linkscribe_script_oracle)
#   LINKSCRIBE_FUZZ_DEFINITIONS  the compile definitions they need
#   LINKSCRIBE_FUZZ_TARGETS      pairs of target name and harness function
# The harnesses link linkscribe_core and linkscribe_text.
set(fuzz_dir ${PROJECT_SOURCE_DIR}/tests/fuzz)
set(LINKSCRIBE_FUZZ_SOURCES
    ${fuzz_dir}/fuzz_support.cpp
    ${fuzz_dir}/harnesses.cpp
    ${fuzz_dir}/line_interpreter_fuzz.cpp
    ${fuzz_dir}/file_readers_fuzz.cpp
    ${fuzz_dir}/text_fuzz.cpp
    ${fuzz_dir}/engine_oracle_fuzz.cpp
    ${fuzz_dir}/convert_trace_fuzz.cpp
    ${fuzz_dir}/capture_reader_fuzz.cpp
    ${fuzz_dir}/shipped_scripts_fuzz.cpp)
set(LINKSCRIBE_FUZZ_ORACLE_SOURCES
    ${PROJECT_SOURCE_DIR}/tests/script/oracle/oracle_interpreter.cpp
    ${PROJECT_SOURCE_DIR}/tests/script/oracle/oracle_values.cpp
    ${PROJECT_SOURCE_DIR}/tests/script/oracle/oracle_value_lines.cpp
    ${PROJECT_SOURCE_DIR}/tests/script/oracle/oracle_runner.cpp)
set(LINKSCRIBE_FUZZ_DEFINITIONS
    LINKSCRIBE_FUZZ_PROGRAM_DIR="${fuzz_dir}/program"
    LINKSCRIBE_FUZZ_SHIPPED_PROGRAM_DIR="${PROJECT_SOURCE_DIR}"
    LINKSCRIBE_FUZZ_HAVE_CONVERT_TRACE
    LINKSCRIBE_FUZZ_HAVE_SHIPPED_SCRIPTS
    LINKSCRIBE_FUZZ_HAVE_STARTUP_SETTINGS
    LINKSCRIBE_FUZZ_HAVE_RTF_READER
    LINKSCRIBE_FUZZ_HAVE_SEARCH)
set(LINKSCRIBE_FUZZ_TARGETS
    line_interpreter FuzzLineInterpreter
    engine_oracle FuzzEngineAgainstOracle
    language_file FuzzLanguageFile
    tevitel_trace FuzzTevitelTrace
    capidog_trace FuzzCapidogTrace
    watchusb_trace FuzzWatchUsbTrace
    capture_reader FuzzCaptureReader
    shipped_scripts FuzzShippedScripts
    startup_settings FuzzStartupSettings
    rtf_reader FuzzRtfReader
    search_text FuzzSearchText)
