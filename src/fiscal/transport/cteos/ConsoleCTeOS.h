#pragma once
// The rules of the CT-e OS (model 67) editor and console: the row an
// operator edits and what must be filled, the list, the transmission, the
// cancellation, the voiding of a number range and the recovery. A CT-e OS is
// always sent in normal emission. Its key and signed XML are stored before
// the send, so a send without an answer is found again by its key and never
// goes out under a second key.
#include "fiscal/transport/ConsoleCTe.h"
#include "fiscal/transport/EditorCTe.h"

#include <QString>
#include <memory>
#include <vector>

class TConexao;
class TConsulta;
class TComponenteCTe;

// "ABERTA", "TRANSMITIDA", "CANCELADA", "DUPLICIDADE", "INUTILIZADA", "DENEGADA".
QString TextoSituacaoCTeOS(const QString& situacao);
// The editor's list texts of TIPOSERVICO 0-7 and of RESPSEG 0-5.
const QStringList& TiposServicoCTeOS();
const QStringList& ResponsaveisSeguroCTeOS();

// What the editor edits: money and quantity as typed ("1.500,50"), read here.
struct TCTeOSEdicao {
    int Codigo = 0, Empresa = 0, Serie = 0, Numero = 0, Tomador = 0, Transportador = 0, Cfop = 0;
    int CodMunIni = 0, CodMunFim = 0, TipoServico = 5, RespSeg = 0;
    QString Situacao, MunIni, UFIni, MunFim, UFFim, DescricaoServico, Apolice, Seguradora, TAF, RegistroEstadual;
    QString Quantidade, Total, Recebido, Cofins, Pis, Inss, Ir, TotalTributos, Clss;
};
// Raises Excecao when the code is not a CT-e OS.
TCTeOSEdicao LerCTeOS(TConexao& conexao, int codigo);

// A refusal of the editor: the dialog's title and message and the field to focus.
struct TRecusaCTeOS {
    QString Titulo, Mensagem, Campo;
    bool Aceito() const { return Mensagem.isEmpty(); }
};
// F5 of the editor: the first missing field ("Falta preencher"), a bad value
// or a number another CT-e of the series already has is refused and nothing
// is written; otherwise the row is written and committed. Only an open
// CT-e OS ('1') is written.
TRecusaCTeOS GravarCTeOS(TConexao& conexao, const TCTeOSEdicao& edicao);
// The takers (TOMADOR by RAZAO) of the editor's look-up.
std::vector<TOpcaoCTe> TomadoresCTeOS(TConexao& conexao);

// CODIGO, NUMERO, DATA, CHAVE, PROTOCOLO, TOTAL, SITUACAO (text), SITUACAO_CODIGO of
// the company's CT-e OS in situations 1-5 (never the denied ones); every value a parameter.
std::unique_ptr<TConsulta> ListarCTeOS(TConexao& conexao, const TFiltroConsoleCTe& filtro);

struct TResultadoCTeOS {
    enum class TDesfecho { Autorizado, JaAutorizado, Denegado, Recusado, SemResposta, NaoAberto, SemParametros };
    TDesfecho Desfecho = TDesfecho::Recusado;
    int cStat = 0;
    QString xMotivo, Chave, Protocolo;
};
// F4: an open CT-e OS built, checked against its schema, signed, stored with
// its key and sent. A key stored by an earlier send is asked first: found
// authorised it becomes '2' with its protocol; unknown to the authority (217)
// the document is built again under the same code; no answer stops with the
// key kept. Errors of the build (Portuguese) propagate with nothing sent.
TResultadoCTeOS TransmitirCTeOS(TConexao& conexao, TComponenteCTe& componente, int codigo);
// F6: the cancellation event of an authorised CT-e OS ('2'); '3' once the
// authority registered it (or the key is found cancelled).
TResultadoEventoCTe CancelarCTeOS(TConexao& conexao, TComponenteCTe& componente, int codigo, const QString& justificativa);
// F5: voids numbers ini..fim of the series (model 67). On 102 the open
// CT-e OS of those numbers and every number without a row of the series
// are kept as rows in '5', so the numbering never hands them out again.
TResultadoEventoCTe InutilizarCTeOS(TConexao& conexao, TComponenteCTe& componente, int empresa, int ano, int serie,
                                    int inicio, int fim, const QString& justificativa);
// F7: the stored XML asked at the authority; authorised (100) the row takes
// its key, protocol and authorised XML and becomes '2'. cStat/xMotivo of the
// answer otherwise (nothing changed).
TResultadoCTeOS RecuperarCTeOS(TConexao& conexao, TComponenteCTe& componente, int codigo);
// The DACTE OS PDF of a CT-e OS with XML in the company's CT-e PDF folder,
// with the XML file beside it; gives the PDF's path (`soSeFaltar`: an
// existing PDF is kept).
QString GravarDACTeOS(TConexao& conexao, int empresa, int codigo, bool soSeFaltar = false);
// F10: the DACTE OS (written when missing) sent to this computer's system
// printer; the PDF's path. The printer's refusal propagates (ErroImpressora).
QString ImprimirDACTeOS(TConexao& conexao, int empresa, int codigo);
// F11: what the WhatsApp message of a CT-e OS carries: the DACTE PDF
// (written when missing), the message with its number and the company's name.
struct TWhatsCTeOS {
    QString Pdf, Mensagem, Empresa;
};
TWhatsCTeOS PrepararWhatsCTeOS(TConexao& conexao, int empresa, int codigo);
