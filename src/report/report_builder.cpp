// Building the expert's conclusion from the case (by the conclusion writer), its parts for the research-part form,
// the letterhead and the inputs of a build in the program.
#include "report/report_builder.h"

#include "container/named_streams.h"
#include "language/dictionary.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/introduction.h"
#include "report/conclusion_writer.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "text/number_words.h"
#include "text/text_routines.h"
#include "valuation/market_value.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <iterator>

namespace qvx {

ReportOutcome BuildReport(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs)
{
    ConclusionWriter writer(sink, c, inputs);
    return writer.build();
}

void WriteInspectionBlock(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs)
{
    ConclusionWriter(sink, c, inputs).inspectionBlock();
}

void WriteConclusions(DocumentSink& sink, const CaseState& c, const ReportInputs& inputs)
{
    ConclusionWriter(sink, c, inputs).conclusions();
}

std::optional<QByteArray> ReadLetterhead(const QString& containerPath, const QString& key)
{
    NamedStreams streams;
    streams.Compressed = true;
    streams.Encrypted = true;
    streams.Key = key;
    if (!streams.LoadFromFile(containerPath, InputKind::Table) || !streams.HasStream(QStringLiteral("Hut"))) {
        return std::nullopt;
    }
    QByteArray header = streams.GetStream(QStringLiteral("Hut"));
    if (header.isEmpty()) {
        return std::nullopt;
    }
    return header;
}

ReportInputs ProgramReportInputs(const ReferenceData& reference, const RunSettings& settings, int titleKind)
{
    ReportInputs in;
    in.titleKind = titleKind;
    in.ukrainian = settings.Ukr;
    in.dictionary = reference.Dictionary;
    in.categories = reference.Categories;
    in.institutionName = reference.InstitutionName.str();
    in.experts = reference.ExpertTable;
    // The letterhead edited in the program lives in the user's copy of the file.
    in.letterhead = ReadLetterhead(ProgramPaths::resolveForRead(QStringLiteral("data\\data.dat")), settings.Keys.data);
    in.stylesPath = ProgramPaths::resolveForWrite(QStringLiteral("Data\\Current.ini"));
    // The catalogue is kept there around the letterhead; the folder may not exist yet in the user's data.
    QDir().mkpath(QFileInfo(in.stylesPath).absolutePath());
    return in;
}

QString LetterheadMissingMessage()
{
    return QCoreApplication::translate("ReportBuilder",
                                       "Не удалось прочитать бланк заключения из файла data\\data.dat. "
                                       "Заключение построено без бланка.");
}

} // namespace qvx
