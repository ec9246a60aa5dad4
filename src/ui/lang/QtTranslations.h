#pragma once

// Qt's own texts (the Yes and No of a question, the file and folder pickers) in the interface
// language: Polish from the translations Qt ships, English as Qt writes them.
void useQtTranslations(bool english);
