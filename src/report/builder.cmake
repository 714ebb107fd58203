# The report builder: the conclusion over the document sink, its options, the experts, the demo cases (core);
# the document parameters dialog, the research-part form and the commands the main window runs (gui).
target_sources(quorvex_core PRIVATE
    report/report_options.h report/report_options.cpp
    report/experts.h report/experts.cpp
    report/report_sources.h report/report_sources.cpp
    report/report_builder.h report/report_builder.cpp
    report/report_writer.h
    report/valuation_narrative.cpp
    report/research_blocks.cpp
    report/demo_cases.h report/demo_cases.cpp
    report/case_extras.h report/case_extras.cpp
)
target_sources(quorvex_gui PRIVATE
    report/forms/lastQuestion.h report/forms/lastQuestion.cpp
    report/forms/vyvod.h report/forms/vyvod.cpp
    report/forms/report_commands.h report/forms/report_commands.cpp
)
