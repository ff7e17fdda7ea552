# Writes the web version's service worker into the site folder from its template: it names each
# program file with the SHA-256 of its bytes, which the worker checks what it keeps against, and
# its cache after the hash of them all, so that every new build of them gets a worker and a
# cache of its own and the same build always the same.
#   cmake -DSITE=FOLDER -DTEMPLATE=orbiterra-sw.js.in -P service_worker.cmake
set(hashed "")
set(ORBITERRA_PROGRAM_HASHES "")
foreach(name orbiterra.html orbiterra-start.js orbiterra.css orbiterra-noscript.css orbiterra.js orbiterra.wasm
             orbiterra.webmanifest orbiterra-16.png orbiterra-32.png orbiterra-192.png orbiterra-512.png)
  file(SHA256 "${SITE}/${name}" file_hash)
  string(APPEND hashed "${file_hash}")
  string(APPEND ORBITERRA_PROGRAM_HASHES "  '${name}': '${file_hash}',\n")
endforeach()
string(REGEX REPLACE ",\n$" "" ORBITERRA_PROGRAM_HASHES "${ORBITERRA_PROGRAM_HASHES}")
string(SHA256 site_hash "${hashed}")
string(SUBSTRING "${site_hash}" 0 16 ORBITERRA_SITE_HASH)
configure_file("${TEMPLATE}" "${SITE}/orbiterra-sw.js" @ONLY)
