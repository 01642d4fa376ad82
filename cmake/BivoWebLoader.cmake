# cmake -DIN=page/bivo-tents.js -DDATA=page/bivo-tents.data -DOUT=build/web/bivo-tents.js -P ...
# Copies the page's module to the page with the data package's id made from the data file's
# digest: the packager writes a random one (read only by a preload cache the page does not use),
# so two builds of one commit would differ in it.
file(READ "${IN}" module)
file(SHA256 "${DATA}" digest)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id "${digest}")
string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${id}\"" module "${module}")
file(WRITE "${OUT}.tmp" "${module}")
file(RENAME "${OUT}.tmp" "${OUT}")
