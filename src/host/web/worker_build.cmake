# Writes the page's service worker (sw.js) from its template: the files it keeps, and the
# build's name, a hash of all of them, so that a new build is a new worker with a cache of its
# own and the old build's files are never mixed with the new.
#   cmake -DTEMPLATE=sw.js.in -DOUT=sw.js -DFOLDER=<the page's folder> "-DFILES=a|b|c" -P ...
string(REPLACE "|" ";" files "${FILES}")
set(hashes "")
set(names "")
foreach(file IN LISTS files)
  file(SHA256 ${FOLDER}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  if(names)
    string(APPEND names ", ")
  endif()
  string(APPEND names "'${file}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 QUELLIX_BUILD)
set(QUELLIX_FILES "${names}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
