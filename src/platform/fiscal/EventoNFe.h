#pragma once
// Events of an NF-e/NFC-e (cancellation, cancellation by substitution,
// correction letter) as the authority's event service takes them: each event
// built, checked against its official schema and signed, in a batch
// (envEvento) that TClienteSefaz::EnviarEvento sends.
#include "platform/base/Decimal.h"
#include "platform/fiscal/Xml.h"

#include <QDate>

#include <QDateTime>
#include <QString>
#include <vector>

class TCertificadoA1;

enum class TTipoEventoNFe {
    CartaCorrecao = 110110,
    Cancelamento = 110111,
    CancelamentoPorSubstituicao = 110112,
    EPEC = 110140,
    // Financial reconciliation of card payments (ECONF) and its cancellation.
    ConciliacaoFinanceira = 110750,
    CancelamentoConciliacao = 110751,
    // The recipient's manifest (national environment, cOrgao 91).
    ConfirmacaoOperacao = 210200,
    CienciaEmissao = 210210,
    DesconhecimentoOperacao = 210220,
    OperacaoNaoRealizada = 210240,
};

// The note an EPEC registers (prior registration in the national environment).
struct TDetalheEPEC {
    QDateTime dhEmi;
    QString tpNF, IE;
    QString UFDest, CNPJDest, CPFDest, idEstrangeiro, IEDest;
    QString vNF, vICMS, vST;   // as the layout writes them
};

// One payment of a financial reconciliation; the payer group (CNPJPag and
// UFPag, with the institution, brand and authorisation) only when CNPJPag is set.
struct TPagamentoConciliacao {
    QString tPag;
    Decimal vPag;
    QDate dPag;
    QString CNPJPag, UFPag, CNPJIF, tBand, cAut;
};

struct TEventoNFe {
    TTipoEventoNFe tipo = TTipoEventoNFe::Cancelamento;
    QString cOrgao;              // authority of the event; empty: the state of the key
    int tpAmb = 2;               // 1 production, 2 homologation
    QString CNPJ, CPF;           // author (the emitter)
    QString chNFe;
    QDateTime dhEvento;
    int nSeqEvento = 1;
    // cancellation (both kinds); xJust also of the operation not performed
    QString nProt, xJust;
    // cancellation by substitution
    QString cOrgaoAutor, verAplic, chNFeRef;
    // correction letter
    QString xCorrecao;
    // financial reconciliation (verAplic above) and its cancellation
    std::vector<TPagamentoConciliacao> detPag;
    QString nProtEvento;
    // EPEC (cOrgaoAutor and verAplic above)
    TDetalheEPEC epec;
};

namespace EventoNFe {
// "ID" + type + key + sequence in two digits.
QString Id(const TEventoNFe& e);
// The event's own name in the layout ("Cancelamento", ...).
QString Descricao(TTipoEventoNFe tipo);
// The schema of a batch of this kind of event, in the package folder.
QString ArquivoEsquema(const QString& pastaEsquemas, TTipoEventoNFe tipo);
// True for the four events a note's recipient sends.
bool EhDoDestinatario(TTipoEventoNFe tipo);

// The batch, unsigned.
TDocXml Montar(const std::vector<TEventoNFe>& eventos, qint64 idLote);
// The batch checked against the schema of its kind (ErroEsquema) and each
// event signed (ErroAssinatura). Every event of a batch is of one kind.
TDocXml MontarAssinado(const std::vector<TEventoNFe>& eventos, qint64 idLote,
                       const TCertificadoA1& certificado, const QString& pastaEsquemas);
}

// Voiding of a range of numbers never used (inutNFe).
struct TInutilizacaoNFe {
    int tpAmb = 2;
    QString cUF;                 // state code (IBGE)
    int ano = 0;                 // two digits
    QString CNPJ, mod = QStringLiteral("55");
    int serie = 1, nNFIni = 0, nNFFin = 0;
    QString xJust;
};

namespace InutilizacaoNFe {
// "ID" + cUF + ano + CNPJ + mod + series (3) + first and last number (9 each).
QString Id(const TInutilizacaoNFe& i);
QString ArquivoEsquema(const QString& pastaEsquemas);
TDocXml Montar(const TInutilizacaoNFe& i);
// Checked (ErroEsquema) and signed (ErroAssinatura).
TDocXml MontarAssinado(const TInutilizacaoNFe& i, const TCertificadoA1& certificado, const QString& pastaEsquemas);
}
