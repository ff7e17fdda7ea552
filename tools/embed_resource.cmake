# Turns a file into a C++ source that registers it as a named resource at start-up.
# Runs as a script on the build host: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed_resource.cmake
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
string(MAKE_C_IDENTIFIER "${NAME}" identifier)
get_filename_component(source_file "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${source_file}; do not edit.
#include \"components/resources.h\"

namespace {
const unsigned char ${identifier}_data[${byte_count}] = {
${bytes}
};
const components::ResourceRegistration ${identifier}_registration(\"${NAME}\", ${identifier}_data, \"${source_file}\");
} // namespace
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
