// Values the conclusion reads that other steps of the work hand over and the case text has no line for:
// the plate kind, the dates of the introduction, the analog records and derivation texts of the calculation,
// the odometer reading as typed, and the equipment lists of the vehicle. Part of the case; the case file keeps
// them in its extra stream.
#pragma once

#include <QString>
#include <QStringList>

namespace qvx {

// The analog from which Г was derived by formula 5 (the percentage dialog).
struct Formula5AnalogRecord {
    QString usedDescription; // make, model and body of the used analog
    double usedPrice = 0;    // Сда as inserted, in its currency
    int usedCurrency = 0;    // 0 hryvnia, 1 US dollar, 2 euro, 3 rouble
    QString newModel;        // model name of the new analog
    double newPrice = 0;     // Цна as inserted, in its currency
    int newCurrency = 0;
    bool operator==(const Formula5AnalogRecord&) const = default;
};

// The fields of a derivation dialog of Сд or Цн as they stand (texts, as shown).
struct DerivationTexts {
    QString Label2; // the result: "p1 x p2 / p3 = R грн."
    QString CdA1, Cda2, Cda3;
    QString edt1Price, edt2Price, edt3Price;
    QString cb1Valuta, cb2Valuta, cb3Valuta;
    bool operator==(const DerivationTexts&) const = default;
};

struct ReportSources {
    int PlateKind = 1;                // 1 registration number, 0 transit number
    QString RegistrationDocumentDate; // date of issue of the registration document, as text
    double ValuationDate = 0;         // days since 30.12.1899
    bool IsContract = false;          // the request came as a contract ("договор")
    Formula5AnalogRecord Formula5Analog;
    // How the accepted Г came (the Г dialog's way: 0 not by the dialog, 1 formula 5, 2 the bulletin's tables,
    // 3 appendix 5), and whether it is table 6's value for a vehicle in its first year.
    int PercentageWay = 0;
    bool PercentageFromTable6 = false;
    // The Гк dialog's actual annual mileage and annual over- or under-mileage, as it showed them (km).
    QString AnnualMileageText;
    QString AnnualDeviationText;
    DerivationTexts UsedPriceDerivation; // Сд (formula 2)
    DerivationTexts NewPriceDerivation;  // Цн (formula 3)
    QString OdometerReadingText;         // the calculation window's odometer reading box
    int BulletinIssue = 60;
    // Equipment lists, items "name : value (...)": the maker's options the vehicle has, items added to the
    // modification, items of other makers, and the maker's items the vehicle lacks.
    QStringList PresentOptions;
    QStringList ModificationOptions;
    QStringList OtherMakerOptions;
    QStringList MissingOptions;
    // The parts-list dialog of Дз: the names of the restored body parts, one a line.
    QStringList DamageParts;
    // The findings of the inspection that the template report lists, as the Дз dialog's "Установить" wrote them
    // (rebuilt from the Дз settings when a case is read; the file does not keep them).
    QStringList DamageList;

    ReportSources();
    bool operator==(const ReportSources&) const = default;
};

// Whether a request kind is the contract: "договор" or "договір", letter case and outer blanks ignored.
bool IsContractRequest(const QString& requestKind);

} // namespace qvx
