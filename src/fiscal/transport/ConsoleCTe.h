#pragma once
// The rules of the road CT-e console: the situation texts, the list's
// filter, the cancellation event, the voiding of a number range and the
// correction letter. Rows change only after the authority registered the
// request.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

class TConexao;
class TConsulta;
class TComponenteCTe;
struct TRespostaCTe;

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

// How a CT-e list searches (the road CT-e's and the CT-e OS's differ here).
struct TBuscaListaCTe {
    // The titles that order the list, with their CTE_MASTER column.
    std::vector<std::pair<QString, QString>> colunas;
    // The key condition stands even with nothing typed.
    bool chaveSempre = false;
    // A total as the operator types it ("1.500,50") rather than a plain decimal.
    bool totalDigitado = false;
    // How much of the typed number and key/protocol is searched (0: all).
    int corteNumero = 0, corteTexto = 0;
    // The table listed, and its column searched by a typed value ("at least").
    QString tabela = QStringLiteral("CTE_MASTER"), colunaValor = QStringLiteral("TOTAL");
};
// The list's query over the busca's table (CTE_MASTER unless told): `selecao` (the SELECT's columns) where
// `onde` (with :E, :I, :F, bound here from the filter) and the typed search,
// ordered by the filter's column, every value a parameter. The caller binds
// what else `onde` names, then opens it.
std::unique_ptr<TConsulta> PrepararListaCTe(TConexao& conexao, const TFiltroConsoleCTe& filtro, const TBuscaListaCTe& busca,
                                            const QString& selecao, QString onde);

struct TResultadoEventoCTe {
    bool registrado = false;
    int cStat = 0;
    QString xMotivo;
    // The registered event with the authority's answer (procEventoCTe), when there is one.
    QByteArray xmlEvento;
};
// Cancels an authorised CT-e ('T'): SITUACAO 'C' only when the event was
// registered (135, 136, 155); the event's XML kept in CTE_MASTER.XML's
// place for events is the caller's file. Refuses other situations.
TResultadoEventoCTe CancelarCTe(TConexao& conexao, TComponenteCTe& componente, int codigo, const QString& justificativa);
// Checks, signs and sends the voiding of numbers ini..fim of `serie` of a
// model ("57" or "67"); raises (Portuguese) on bad input, nothing sent.
TRespostaCTe PedirInutilizacaoCTe(TConexao& conexao, TComponenteCTe& componente, int empresa, const QString& modelo, int ano,
                                  int serie, int inicio, int fim, const QString& justificativa);
// Voids numbers ini..fim of `serie` (model 57): on 102 each number of the
// company's model-57 rows of that series becomes 'I', and a number without
// a row gets one ("CHAVE NÃO GERADA") in that series.
TResultadoEventoCTe InutilizarCTe(TConexao& conexao, TComponenteCTe& componente, int empresa, int ano, int serie, int inicio,
                                  int fim, const QString& justificativa);

// Recovers a CT-e: a duplicate ('D') without a key goes back to 'A' to be
// transmitted again; otherwise its XML is consulted and, when the authority
// has it authorised, the protocol, key, authorised XML and issue date are
// stored and the row becomes 'T'. True when the row changed.
bool RecuperarCTe(TConexao& conexao, TComponenteCTe& componente, int codigo);

// One correction of a correction letter (CTE_CARTA).
struct TCorrecaoCTe {
    int Codigo = 0, Sequencia = 0;
    QString Grupo, Campo, Valor;
    bool Registrada = false;   // the authority registered the letter that carried it
};
std::vector<TCorrecaoCTe> CorrecoesDoCTe(TConexao& conexao, int codigoCTe);
// Sends a correction letter with the new correction and every correction
// the authority already registered for this CT-e (a letter replaces the
// previous ones). The new row is kept whatever the answer; the answer
// (procEventoCTe) is stored on it only when the letter was registered.
TResultadoEventoCTe EnviarCartaCorrecaoCTe(TConexao& conexao, TComponenteCTe& componente, int codigoCTe, int usuario,
                                           const TCorrecaoCTe& nova, QByteArray* xmlEvento = nullptr);

// The DACTE PDF of a CT-e with XML in the company's CT-e PDF folder
// (PATH_PDF_CTE), with the XML file beside it; gives the PDF's path.
// `soSeFaltar`: an existing PDF is kept. Raises Excecao (Portuguese) for a
// CT-e without XML or a folder not set.
QString GravarDACTeDoCTe(TConexao& conexao, int empresa, int codigo, bool soSeFaltar = false);
// The printed correction letter (its PDF) in the same folder, from the
// authority's answer to it; gives the PDF's path. Raises Excecao
// (Portuguese) for a folder not set or an answer that is not a letter.
QString GravarPdfDaCCeDoCTe(TConexao& conexao, int empresa, const QByteArray& xmlProcEvento);
// What the e-mail window gets for a CT-e: its XML, key and number, and the company's trade name.
struct TEmailCTe {
    QString Xml, Chave, Numero, Fantasia;
};
TEmailCTe DadosDoEmailCTe(TConexao& conexao, int codigo);
// The company's CT-e series (VENDAS_PARAMETROS.CTE_SERIE); 0 when none.
int SerieCTeDaEmpresa(TConexao& conexao, int empresa);
