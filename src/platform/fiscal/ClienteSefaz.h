#pragma once
// SOAP 1.2 over mutual TLS (libcurl) with the tax authorities' NF-e/NFC-e web
// services, the table of their addresses (enderecos/EnderecosSefaz.txt), the
// reader of their answers and the one judgement of what an answer means for
// the note or event sent. Answers are read by LerXmlSeguro (no DTD, no
// entity, size limit).
#include "platform/base/Excecao.h"
#include "platform/fiscal/Xml.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

class TCertificadoA1;

// No answer from the authority (network, time-out, TLS): the note may or may
// not have reached it. The texts carry the words the translation of free
// errors recognises as a communication failure.
class ErroComunicacaoSefaz : public Excecao {
public:
    ErroComunicacaoSefaz(const QString& m, bool talvezRecebida) : Excecao(m), m_talvez(talvezRecebida) {}
    QString Classe() const override { return QStringLiteral("ErroComunicacaoSefaz"); }
    // True when the request may have reached the authority (time-out after sending).
    bool TalvezRecebida() const { return m_talvez; }

private:
    bool m_talvez;
};

enum class TServicoSefaz {
    Autorizacao, RetAutorizacao, ConsultaProtocolo, StatusServico, RecepcaoEvento, Inutilizacao,
    // The state's registry of taxpayers (CadConsultaCadastro4), one per state, not per authoriser.
    ConsultaCadastro
};

namespace EnderecosSefaz {
// Who authorises notes of a state for a model: the state itself ("SP",
// "MG", ...) or a virtual authority ("SVRS", "SVAN"); empty for an unknown state.
QString Autorizador(const QString& uf, const QString& modelo);
// Address of a service; `contingencia` picks the state's SVC (AN or RS).
// Empty when the table has no address for it.
QString Endereco(const QString& uf, const QString& modelo, int tpAmb, TServicoSefaz servico,
                 bool contingencia = false);
// The national environment's address of an NF-e service (the EPEC event).
QString EnderecoNacional(int tpAmb, TServicoSefaz servico);
// The national DF-e distribution service (the notes issued to a CNPJ).
QString EnderecoDistribuicao(int tpAmb);
// The state's taxpayer registry query; empty when the table has none for it.
QString EnderecoConsultaCadastro(const QString& uf, int tpAmb);
// The NFC-e's consultation addresses of a state: the QR code's and the
// key's (urlChave); empty for an unknown state.
QString UrlQrCode(const QString& uf, int tpAmb);
QString UrlChave(const QString& uf, int tpAmb);
// The state's IBGE code ("35" for SP); empty for an unknown state.
QString CodigoUF(const QString& uf);
// Sends every request to `base` followed by the path of the table's address
// (the simulated authority; a proxy of the shop). Empty restores the table.
void DefinirBaseDeTeste(const QString& base);
// Requests to one authoriser ("SVCAN", "SVCRS", "AN"...) go to `base` instead
// (followed by the path of the table's address); an empty base drops it.
void DefinirBaseDeTesteDoAutorizador(const QString& autorizador, const QString& base);
// Homologation notes (tpAmb 2) go to `base` followed by the path of the table's address, trusting the
// CA file `arquivoCA`: an authority simulated on this computer, where the
// program's own journey test sends them. Only an https address on 127.0.0.1
// is taken (false otherwise); production notes never leave for it.
bool DefinirHomologacaoLocal(const QString& base, const QString& arquivoCA);
// Whether `base` is an https address on 127.0.0.1 with its port: the only
// kind of local homologation base taken.
bool BaseLocalAceita(const QString& base);
QString CAHomologacaoLocal();
// The local homologation base taken (empty when none); the CT-e client follows it too.
QString BaseHomologacaoLocal();
// The service's namespace, its operation and the SOAP 1.2 action
// (namespace + "/" + operation, as the WSDL names it).
QString Wsdl(TServicoSefaz servico);
QString Operacao(TServicoSefaz servico);
QString Acao(TServicoSefaz servico);
}

// One protocol of a note (protNFe/infProt) or of an event (retEvento/infEvento).
struct TProtocoloSefaz {
    int cStat = 0;
    QString xMotivo, chNFe, nProt, digVal, tpAmb;
    QDateTime dhRecbto;
    QByteArray xml;   // the protNFe/retEvento element as received
};

// An answer of the authority: the batch or request status and, when it
// carries one, the protocol. `raiz` names the result element read.
struct TRespostaSefaz {
    QString raiz;
    int cStat = 0;
    QString xMotivo, cUF, tpAmb, verAplic, chNFe;
    QDateTime dhRecbto;
    bool temProtocolo = false;
    TProtocoloSefaz protocolo;
    // Every event answer carried (retEvento of a batch, or of the events of
    // a note in a key query), with its type and sequence.
    struct TEvento {
        TProtocoloSefaz protocolo;
        QString tpEvento;
        int nSeqEvento = 0;
    };
    std::vector<TEvento> eventos;
    // A taxpayer registry answer (retConsCad): each registration found.
    struct TCadastro {
        QString IE, CNPJ, CPF, UF, xNome, xRegApur;
        int cSit = 0;   // 1 enabled
    };
    std::vector<TCadastro> cadastros;
    // Batch received (103) or in processing (105): the receipt and the mean
    // processing time in seconds.
    QString nRec;
    int tMed = 0;
    QByteArray xml;   // the whole answer (the result element)
};

namespace RespostaSefaz {
// Reads the SOAP answer (or the bare result element). A body that is not
// XML, is cut short, is a SOAP Fault or carries no result raises
// ErroComunicacaoSefaz: no valid answer.
TRespostaSefaz Ler(const QByteArray& resposta);
}

// What the note sent is, for matching a protocol to it: its access key, the
// DigestValue of its signature and its environment.
struct TNotaEnviada {
    QString chave, digVal;
    int tpAmb = 0;
    // From the signed XML of a note (NFe or nfeProc).
    static TNotaEnviada DoXml(const QByteArray& xml);
};

// The one reading of what an answer means for the note or event sent.
enum class TDesfechoSefaz {
    Autorizada,        // protNFe 100/120/150 with nProt and dhRecbto, for this note
    Denegada,          // 110, 301, 302, 303 for this note
    Cancelada,         // key query: the note is cancelled (101, 151, 155)
    Duplicidade,       // 204, 539: the number was used; the key query decides
    Rejeitada,         // a refusal with its cStat
    NaoEncontrada,     // key query 217: the authority has no such note
    EmProcessamento,   // 103/105: ask again by the receipt (nRec)
    EventoRegistrado,  // retEvento 135/136/155 for this key, type and sequence
    SemRespostaValida, // anything else: the key is queried
};

struct TJulgamentoSefaz {
    TDesfechoSefaz desfecho = TDesfechoSefaz::SemRespostaValida;
    int cStat = 0;
    QString xMotivo;
    // The note's protocol (authorised, denied), or the event's (a registered
    // event; the cancellation of a cancelled note).
    TProtocoloSefaz protocolo;
    TProtocoloSefaz protocoloNota;   // a cancelled note's own authorisation, when the answer brings it
    QString nRec;
    int tMed = 0;
    // Why the answer was not taken (what differed from the note sent).
    QString divergencia;
    bool Autorizada() const { return desfecho == TDesfechoSefaz::Autorizada; }
};

namespace JulgamentoSefaz {
// retEnviNFe (synchronous send) or retConsReciNFe (receipt query).
TJulgamentoSefaz Autorizacao(const TRespostaSefaz& r, const TNotaEnviada& nota);
// retConsSitNFe: the top-level status decides. `nota.digVal` may be empty
// (a key queried without its XML at hand).
TJulgamentoSefaz Consulta(const TRespostaSefaz& r, const TNotaEnviada& nota);
// retEnvEvento: success only by a retEvento for this key, type and sequence.
TJulgamentoSefaz Evento(const TRespostaSefaz& r, const QString& chave, const QString& tpEvento, int nSeqEvento,
                        int tpAmb);
// The protNFe of an authorised note, as the authority answered it.
bool StatusAutoriza(int cStat);
}

struct TConfigClienteSefaz {
    QString uf, modelo = QStringLiteral("55");
    int tpAmb = 2;
    bool contingencia = false;
    bool ambienteNacional = false;   // the national environment (EPEC) instead of the state's authoriser
    int limiteSegundos = 30;
    QString arquivoCAs;   // CA bundle to trust for the authority; empty: the system's
    QString proxyHost, proxyPorta, proxyUsuario, proxySenha;
};

// One SOAP 1.2 request over mutual TLS with the company's certificate: the
// answer's body as received (the transport of every fiscal document's
// client). Raises ErroComunicacaoSefaz when no valid answer came.
QByteArray PostarSoapSefaz(const QString& url, const QString& acaoSoap, const QByteArray& envelope,
                           const TCertificadoA1& certificado, const TConfigClienteSefaz& config);

class TClienteSefaz {
public:
    TClienteSefaz(TConfigClienteSefaz config, std::shared_ptr<TCertificadoA1> certificado);
    int Ambiente() const { return m_config.tpAmb; }
    // Synchronous authorisation of one signed note (enviNFe with indSinc 1).
    TRespostaSefaz Autorizar(const QByteArray& xmlNFeAssinada, qint64 idLote);
    // The result of a batch the authority received (103) by its receipt.
    TRespostaSefaz ConsultarRecibo(const QString& nRec);
    TRespostaSefaz ConsultarProtocolo(const QString& chave);
    TRespostaSefaz StatusServico();
    // A signed envEvento (cancellation, correction letter, ...).
    TRespostaSefaz EnviarEvento(const QByteArray& xmlEnvEvento);
    TRespostaSefaz Inutilizar(const QByteArray& xmlInutNFeAssinado);
    // The state's registry asked about a CPF (up to 11 digits) or a CNPJ.
    TRespostaSefaz ConsultarCadastro(const QString& uf, const QString& documento);

    // The SOAP 1.2 envelope of a request (exposed for tests).
    static QByteArray Envelope(TServicoSefaz servico, const QByteArray& dados);

private:
    // `ufCadastro`: the state a registry query (ConsultaCadastro) goes to;
    // every other service goes to the configured state's authoriser.
    TRespostaSefaz Chamar(TServicoSefaz servico, const QByteArray& dados, const QString& ufCadastro = {});
    TConfigClienteSefaz m_config;
    std::shared_ptr<TCertificadoA1> m_certificado;
};
