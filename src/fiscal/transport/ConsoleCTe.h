#pragma once
// The rules of the road CT-e console: the situation texts, the list's
// filter, the cancellation event, the voiding of a number range and the
// correction letter. Rows change only after the authority registered the
// request.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <memory>

class TConexao;
class TConsulta;
class TComponenteCTe;

// Editor ("ABERTO") or console ("ABERTA") text of a road CT-e situation.
QString TextoSituacaoCTe(const QString& situacao, bool console = true);
// Texts of the MDF-e situations (A, T, O, D, C, E).
QString TextoSituacaoMDFe(const QString& situacao);

struct TFiltroConsoleCTe {
    int empresa = 0;
    QDate inicio, fim;
    QString coluna = QStringLiteral("Número");   // "Número", "Data", "Chave", "Protocolo", "Total"
    bool decrescente = false;
    QString texto, situacao = QStringLiteral("T");
    bool pesquisaPorParte = false;
};
// CODIGO, NUMERO, DATA, CHAVE, PROTOCOLO, TOTAL, SITUACAO_TEXTO, VALOR_SERVICO; every value a parameter.
std::unique_ptr<TConsulta> ListarCTe(TConexao& conexao, const TFiltroConsoleCTe& filtro);

struct TResultadoEventoCTe {
    bool registrado = false;
    int cStat = 0;
    QString xMotivo;
};
// Cancels an authorised CT-e ('T'): SITUACAO 'C' only when the event was
// registered (135, 136, 155); the event's XML kept in CTE_MASTER.XML's
// place for events is the caller's file. Refuses other situations.
TResultadoEventoCTe CancelarCTe(TConexao& conexao, TComponenteCTe& componente, int codigo, const QString& justificativa);
// Voids numbers ini..fim of `serie` (model 57): on 102 each number of the
// company's model-57 rows of that series becomes 'I', and a number without
// a row gets one ("CHAVE NÃO GERADA") in that series.
TResultadoEventoCTe InutilizarCTe(TConexao& conexao, TComponenteCTe& componente, int empresa, int ano, int serie, int inicio,
                                  int fim, const QString& justificativa);
