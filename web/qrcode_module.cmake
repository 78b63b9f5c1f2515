# Debian's qrcode-generator (Kazuhiko Arase, MIT; node-qrcode-generator) as
# an ES module for the teacher's page: the library's own text, its notice
# kept, with its one object exported.
file(READ ${SOURCE} text)
file(WRITE ${OUTPUT} "${text}\nexport default qrcode;\n")
