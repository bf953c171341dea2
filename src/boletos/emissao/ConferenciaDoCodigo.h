#pragma once
// A registered boleto's bar code checked against the one this system builds
// from the charging configuration (C6 Bank and Banco Inter, where the two can
// differ): a slip that is not the registered charge is never printed, sent
// or written.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct TConfigCobranca;

struct TConferenciaDoCodigo {
    bool Confere = true;
    bool BancoSemCodigo = false;  // the bank gave no bar code back
    QString Motivo;               // for the log
    QString Diferencas;           // the parts that differ, for the operator
};

// `codigoDoBanco` the bank's 44 digits (or its digitable line), `nossoNumero`
// what the bank numbered the boleto (empty: the system's `numero`).
TConferenciaDoCodigo ConferirCodigoDoBanco(const TConfigCobranca& config, const QString& codigoDoBanco, const QString& nossoNumero,
                                           const QString& numero, const QDate& vencimento, const Decimal& valor);

// The boletos that were not `acao` ("impresso", "gerado", …) because their
// bar code does not agree, gathered to be told in one warning per kind.
class TBoletosQueNaoConferem {
public:
    explicit TBoletosQueNaoConferem(QString acao) : m_acao(std::move(acao)) {}
    // Logs and keeps the document when the check failed; true when it passed.
    bool Anotar(const QString& documento, const TConferenciaDoCodigo& c);
    // The warnings "Boleto" for the documents kept (nothing when none).
    void Avisar(const QString& tipoCobranca) const;
    bool Vazio() const { return m_naoConfere.isEmpty() && m_semCodigo.isEmpty(); }

private:
    QString m_acao, m_diferencas;
    QStringList m_naoConfere, m_semCodigo;
};
