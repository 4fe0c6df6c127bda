# Lays out the site: the page's files, the program (fernhill.js, .wasm and
# .data) and the icons in OUT, and OUT/sw.js, the service worker, from
# WORKER with the list of the site's files and a version made of their
# contents (a changed file makes a new cache; the old one is dropped).
#   cmake -DOUT=DIR -DPROGRAM_DIR=DIR -DPAGE=<files> -DICONS=<files> -DWORKER=sw.js.in -P MakeSite.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(files ${PAGE} ${PROGRAM_DIR}/fernhill.js ${PROGRAM_DIR}/fernhill.wasm ${PROGRAM_DIR}/fernhill.data ${ICONS})
set(names "")
set(sums "")
foreach(f IN LISTS files)
  get_filename_component(name ${f} NAME)
  file(COPY ${f} DESTINATION ${OUT})
  file(SHA256 ${f} sum)
  string(APPEND sums "${sum}")
  list(APPEND names "\"./${name}\"")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 FERNHILL_SITE_VERSION)
list(JOIN names ",\n  " FERNHILL_SITE_FILES)
configure_file(${WORKER} ${OUT}/sw.js @ONLY)
