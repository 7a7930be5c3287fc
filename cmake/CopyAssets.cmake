# Copies the packed assets next to the executables: cmake -DSRC=... -DDST=... -P CopyAssets.cmake
# Build settings kept in assets/Config (the content key's development default) are read by the
# build itself and never packed.
file(COPY ${SRC}/ DESTINATION ${DST} PATTERN "Config" EXCLUDE)
