# The document editor with its dialogs, and the options dialog that restyles its document.
target_sources(quorvex_gui PRIVATE
    forms/document_editor.h forms/document_editor.cpp
    forms/find_replace.h forms/find_replace.cpp
    forms/insert_table.h forms/insert_table.cpp
    forms/symbol.h forms/symbol.cpp
)
target_sources(quorvex_gui PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/../app/forms/Option.h ${CMAKE_CURRENT_SOURCE_DIR}/../app/forms/Option.cpp
)
