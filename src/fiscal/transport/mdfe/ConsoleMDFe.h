#pragma once
#include "platform/base/Decimal.h"
// The rules of the MDF-e console: its list by period and situation, the
// cancellation and the DAMDFE of a stored manifest. Cancelling an open
// manifest ('A') first asks the authority for its key: an earlier send
// may have been authorised without the answer arriving; an authorised one
// is cancelled by event, only a key the authority does not know is
// cancelled locally.
#include "core/dialogs/Dialogo.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class TConexao;
class TConsulta;
struct TComponenteMDFe;

struct TFiltroConsoleMDFe {
    int empresa = 0;
    QDate inicio, fim;
    QString situacao = QStringLiteral("A");
    // The column ordered and searched by: "Número", "Data", "Chave", "Protocolo" or "Valor Carga".
    QString coluna = QStringLiteral("Número");
    bool decrescente = false;
    // The number's beginning; a key or protocol's beginning (anywhere in it
    // with pesquisaPorParte); the least load value. Nothing for "Data".
    QString texto;
    bool pesquisaPorParte = false;
};
// CODIGO, NUMERO_MDFE, SERIE, DATA, CHAVE, PROTOCOLO, PLACA, VALOR_CARGA,
// SITUACAO of the company's manifests created in the period; every value a parameter.
std::unique_ptr<TConsulta> ListarMDFe(TConexao& conexao, const TFiltroConsoleMDFe& filtro);
// "F10 · Relatório": NUMERO, DATA_EMISSAO, CHAVE, SITUACAO (its caption),
// PROTOCOLO and TOTAL of the company's manifests authorised, closed,
// cancelled or in duplicity issued in the period, by number.
std::unique_ptr<TConsulta> ListarRelatorioMDFe(TConexao& conexao, int empresa, const QDate& inicio, const QDate& fim);

enum class TDesfechoCancelamentoMDFe { PorEvento, Local, Recusado };
// 'T' by event; 'A' as above. Raises on other situations and on a
// justification shorter than 15 characters.
TDesfechoCancelamentoMDFe CancelarMDFe(TConexao& conexao, const TComponenteMDFe& componente, int codigo, const QString& justificativa,
                                       int usuario);
// The event menu of an authorised manifest ('T'): a driver, or NF-e keys
// pasted (each 44-digit key once), each event under the key's next
// sequence. Raises when the manifest is not authorised, on bad input and
// on a refused event.
void IncluirCondutorMDFe(TConexao& conexao, const TComponenteMDFe& componente, int codigo, const QString& nome, const QString& cpf,
                         int usuario);
// The payment of the transport operation (110116) or its change (110117),
// as the event menu asks it: one component, no bank data.
struct TPedidoPagamentoMDFe {
    bool Alteracao = false;
    QString Nome, CpfCnpj;
    Decimal Contrato{0, 2};
    int IndPag = 0;                 // 0 cash, 1 term
    bool AltoDesempenho = false;    // the payment only; the change goes without
    QString Componente;             // the layout's code: 01..04 or 99
    Decimal ValorComponente{0, 2};
    QString Descricao;
    // Where it is paid (the layout requires it): a PIX key, or bank and branch.
    QString Pix, Banco, Agencia;
};
// Refused (Portuguese, nothing sent) unless the manifest is authorised and
// its carrier a TAC, ETC or CTC, the name given (at most 60), the document
// 11 or 14 digits, the values not negative, the component a layout code and
// a PIX key or a bank and branch given.
// The manifest's own checks, made before anything is asked: authorised, and
// its carrier a TAC, ETC or CTC. Raises the refusal in Portuguese.
void ConferirPagamentoMDFe(TConexao& conexao, int codigo, bool alteracao);
void EnviarPagamentoMDFe(TConexao& conexao, const TComponenteMDFe& componente, int codigo, const TPedidoPagamentoMDFe& pedido,
                         int usuario);
// The number of keys sent.
int IncluirDFeMDFe(TConexao& conexao, const TComponenteMDFe& componente, int codigo, const QString& chavesColadas, int usuario);
int IncluirDFeMDFe(TConexao& conexao, const TComponenteMDFe& componente, int codigo, const QStringList& chaves, int usuario);
// The cancellation of a closing, for a manifest in 'E' only: false when no
// closing protocol is kept in MDFE_EVENTOS (nothing sent). The event is
// not offered by the layout in force, so the sender refuses it with its
// message.
bool CancelarEncerramentoMDFe(TConexao& conexao, const TComponenteMDFe& componente, int codigo, const QString& justificativa, int usuario);

// Where a manifest's files are kept: the MDF-e folder, then the issuer's
// CNPJ, then the month of issue (yyyyMM). Empty when the folder is not set.
QString PastaDoMesMDFe(const QString& pastaMDFe, const QString& cnpj, const QDate& emissao);
// Writes <key>-mdfe.xml into that folder; false (and a warning in the log)
// when it cannot be written.
bool GravarXmlDoMDFe(const QString& pastaMDFe, const QString& cnpj, const QDate& emissao, const QString& chave, const QString& xml);

enum class TPastaDoDAMDFE {
    PastaDoMDFe,   // the editor's print: MDFE_PATH_MDFE itself
    PastaDoMes     // the console's: the issuer's month folder inside it
};
// The PDF of a manifest in T or O, with its XML saved in the month folder;
// empty for other situations.
QString ImprimirDAMDFE(TConexao& conexao, int codigo, TPastaDoDAMDFE pasta = TPastaDoDAMDFE::PastaDoMDFe);
// The DAMDFE of a manifest with XML for sending on: the PDF already in the
// issuer's month folder, else written there. Empty when the manifest has no XML.
struct TWhatsMDFe {
    QString Pdf, Mensagem, Empresa;
};
TWhatsMDFe PrepararWhatsMDFe(TConexao& conexao, int codigo);

// "F6 · Recuperar": the stored XML consulted at the authority. 100 brings
// the manifest to 'T' with protocol, key and the authorised XML; 101, 151
// and 155 to 'C', 132 to 'E'; anything else changes nothing.
struct TRecuperacaoMDFe {
    int cStat = 0;
    QString Motivo;
    QString Situacao;   // the situation written; empty when none
};
TRecuperacaoMDFe RecuperarMDFe(TConexao& conexao, const TComponenteMDFe& componente, int codigo);

// Authorised manifests (homologation ones left out) issued more than 30
// days before `hoje` and still not closed.
int MDFeTransmitidosSemEncerrar(TConexao& conexao, int empresa, const QDate& hoje);
// Whether an authorised manifest was issued more than a day before `agora`
// (the authority refuses a cancellation after that).
bool EmitidoHaMaisDe24Horas(TConexao& conexao, int codigo, const QDateTime& agora);

// The console's tabs, in screen order, and the situation each lists.
QStringList AbasDoConsoleMDFe();
QString SituacaoDaAbaMDFe(int aba);
// Which footer buttons are enabled, by the user's rights and the tab.
struct TBotoesConsoleMDFe {
    bool Novo = false, Alterar = false, Cancelar = false, Recuperar = false, Encerrar = false, Imprimir = false, Eventos = false,
         Relatorio = true, Enviar = false;
};
TBotoesConsoleMDFe BotoesDoConsoleMDFe(bool incluir, bool editar, int aba);

// What an event type is called on screen ("Pagamento da Operação"...); the code itself for one not known.
QString NomeDoEventoMDFe(int tipo);
// A pending event of the manifest (EventosPendentesMDFe) sent again as it was: true registered, false refused by
// the authority (it is dropped and can be sent anew). No answer raises, and it stays pending.
bool ReenviarEventoPendenteMDFe(TConexao& conexao, const TComponenteMDFe& componente, int codigo, int tipo, int usuario);

// The five events of the console's menu, in menu order.
enum class TEventoMenuMDFe { IncluirCondutor, IncluirDFe, CancelarEncerramento, PagtoOperacao, AlteracaoPagto };
// Each offered only to the situation it applies to: closing cancelled on
// 'E', the others on 'T'.
bool EventoDoMenuHabilitado(TEventoMenuMDFe evento, const QString& situacao);

// The live checks of the event dialogs.
void ValidarCPFCNPJ(const QString& texto, TEstadoCampo& estado, bool soCPF);
// A layout code: 01 to 04 or 99.
void ValidarCodigoComponente(const QString& texto, TEstadoCampo& estado);
void ValidarChaves(const QString& texto, TEstadoCampo& estado);
// The pieces between commas, each trimmed and cleaned of blanks and
// punctuation; those not 44 digits long are dropped.
QStringList SepararChaves(const QString& texto);
