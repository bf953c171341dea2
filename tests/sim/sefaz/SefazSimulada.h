#pragma once
// A simulated tax authority: HTTPS on loopback with the test CA, requiring a
// client certificate signed by it. As strict as the real one where the
// program's reading depends on it: the SOAP 1.2 action must be the
// operation's (an unknown one gets HTTP 500 and a SOAP Fault), the address
// must be the service's (404 otherwise); each note is checked against the
// official schema (225), its signature (297), its access key (236), the
// issuer's CNPJ (207) and state registration (209), and an NFC-e must carry
// its QR code (394) with the hash of the shop's CSC (464). It keeps what it
// authorised per key (with the digest), checks events and voidings the same
// way, and answers each request from a script (default: authorise, register,
// void). A script can also answer what a strict reader must refuse: another
// key's protocol, another digest or environment, a batch without protocol,
// a protocol without nProt, truncated and non-XML bodies.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TSefazSimulada {
public:
    // The shop's CSC as the authority registered it (the tests' company uses it).
    static constexpr const char* IdCSCDeTeste = "000001";
    static constexpr const char* CSCDeTeste = "0123456789ABCDEF0123456789ABCDEF0123";

    struct TPasso {
        int cStat = 100;
        QString xMotivo;
        int segundosSemResposta = 0;   // > 0: hold the answer that long, then hang up
        int segundosAntesDaResposta = 0;   // > 0: answer, but only after that long
        QByteArray bruto;              // a raw answer body instead of a built one
        int http = 200;                // the HTTP status that goes with it
        QString chaveDivergente;       // 539: the key the authority already has
        // Answers a strict reader refuses:
        QString chaveAlheia;           // the protocol names this key instead of the note's
        bool digestAlheio = false;     // the protocol's digVal is not the note's DigestValue
        bool ambienteAlheio = false;   // the protocol comes from the other environment
        bool semProtocolo = false;     // the batch status alone: no protNFe, no retEvento
        bool semNProt = false;         // a protocol without its number
        // A voiding answered for another request: these fields of retInutNFe
        // ("CNPJ", "serie", "nNFIni", ...) say something else than asked.
        QHash<QString, QString> camposTrocados;
        // enviNFe answered 103: the result waits for consReciNFe (the next steps
        // of the script answer the receipt queries; 105 = still processing).
        int tMed = 1;
    };

    // Which authoriser this server is. The state's own refuses the SVC
    // emission types (570) and an EPEC note whose summary it never got
    // (468); a virtual contingency authoriser takes only its own emission
    // type (571) -- NF-e: SVC-AN 6, SVC-RS 7; CT-e: SVC-RS 7, SVC-SP 8 --
    // and only while the state has it switched on: otherwise its status and
    // its answer to a document are 114.
    enum class TPapel { Estado, SVCAN, SVCRS, SVCSP };
    void DefinirPapel(TPapel papel, bool ativada = true);
    // Keys whose EPEC this server registered (it also plays the national environment).
    QStringList EPECs() const;
    // The environment this server is the service of (1 production, 2
    // homologation): a request of the other gets 252. 0 (the default) serves
    // both, as the tests' one address stands for both hosts.
    void DefinirAmbiente(int tpAmb);
    // The states this server authorises: a note or voiding of another gets
    // 226. Empty (the default) takes every state, as the tests send every
    // state's notes to this one address.
    void DefinirUFs(const QStringList& siglas);

    explicit TSefazSimulada(const QString& pastaEsquemas);
    ~TSefazSimulada();
    int Porta() const { return m_porta; }
    QString Base() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_porta); }
    // The CA file a client must trust to talk to this server.
    QString ArquivoCA() const { return m_arquivoCa; }
    // Registers a CSC of the shop (the test one is registered from the start).
    void DefinirCSC(const QString& idCSC, const QString& csc);

    // The authority's own text for a status answer (107, 108, 109, 114...).
    static QString MotivoDoStatus(int cStat);
    // Next answers, in order, whatever the service.
    void Roteirizar(const TPasso& passo);
    // Authorised keys with their protocol number.
    QHash<QString, QString> Autorizadas() const;
    // Marks an authorised key as cancelled (a key query then answers 101).
    void Cancelar(const QString& chave);
    // A taxpayer the state's registry knows (11 digits a CPF, else a CNPJ):
    // the registry query answers 111 with it when asked under its own tag;
    // any other document, or the same digits under the other tag, 259.
    struct TContribuinte {
        QString IE, xNome, xRegApur = QStringLiteral("NORMAL - REGIME PERIODICO DE APURACAO");
        int cSit = 1;
    };
    void Cadastrar(const QString& documento, const TContribuinte& c);
    QStringList Requisicoes() const;   // root name of each payload received
    // The path and SOAP action of each request received, in order.
    struct TChamada {
        QString caminho, acao, raiz;
    };
    std::vector<TChamada> Chamadas() const;
    QString UltimoErro() const;        // what the last check refused
    // The last NFC-e's QR code received (infNFeSupl/qrCode).
    QString UltimoQrCode() const;
    // Runs on the server's thread after a note is authorised and before its
    // answer leaves (a test cuts something off right there).
    std::function<void()> AntesDeResponder;
    // The CT-e services (SefazCTeSimulada.cpp): authorised CT-e keys with
    // their protocol, and the cancelled ones.
    QHash<QString, QString> CTeAutorizados() const;
    QStringList CTeCancelados() const;
    // The MDF-e services: authorised manifest keys with their protocol, and
    // those closed (132) or cancelled (101) by an event or by the test.
    QHash<QString, QString> MDFeAutorizados() const;
    // A manifest the authority holds as authorised without having received it (issued elsewhere).
    void AutorizarMDFe(const QString& chave, const QString& protocolo);
    void EncerrarMDFe(const QString& chave);
    void CancelarMDFe(const QString& chave);

    // The national DF-e distribution (SefazDistribuicaoSimulada.cpp). Each
    // interested CNPJ has its sequence of documents numbered by NSU; a note
    // issued to it enters as its summary (resNFe), and its full procNFe is
    // handed over by key once the recipient declared awareness or confirmed
    // it. As the real service: at most `porResposta` documents an answer
    // (50), 137 with nothing new, 656 for a CNPJ asking again within an hour
    // of a 137, 589 for a cursor beyond the last NSU; each request checked
    // against distDFeInt_v1.01 (215).
    // Puts a note issued to `cnpjDestinatario` in its sequence; the summary's
    // cSitNFe: 1 authorised, 2 denied, 3 cancelled. Returns its NSU.
    qint64 EmitirParaDestinatario(const QString& cnpjDestinatario, const QByteArray& procNFe, int cSitNFe = 1);
    // Any document in the sequence (an event, a procNFe out of turn, `n`
    // copies of a summary for a backlog); returns the last NSU.
    qint64 Distribuir(const QString& cnpjDestinatario, const QString& schema, const QByteArray& xml, int n = 1);
    void DefinirDocumentosPorResposta(int porResposta);
    // Next distribution answers, in order (cStat and xMotivo, or a raw body).
    void RoteirizarDistribuicao(const TPasso& passo);
    // The distribution requests received (distDFeInt as sent).
    QList<QByteArray> PedidosDeDistribuicao() const;
    // Recipient events registered, key -> the event types (210200...).
    QHash<QString, QStringList> Manifestacoes() const;
    // Every recipient event batch received, as sent.
    QList<QByteArray> EventosDoDestinatario() const;
    // The summary of a signed note (what the service distributes first).
    static QByteArray ResumoDe(const QByteArray& procNFe, int cSitNFe);
    // A document as the service packs it: gzip, then base64.
    static QByteArray Compactar(const QByteArray& xml);

private:
    struct TDocDistribuido {
        qint64 nsu = 0;
        QString schema, chave;
        QByteArray xml;
    };
    QByteArray ResponderDistribuicao(const QString& caminho, const QString& acao, void* corpo, int& espera, int& http);
    // A recipient's event (210200...): 494 for a key not issued to its author,
    // 573 for one already registered; empty to go on.
    QString ConferirEventoDoDestinatario(void* raiz);
    QHash<QString, std::vector<TDocDistribuido>> m_distribuidos;   // CNPJ -> its sequence
    QHash<QString, QByteArray> m_procs;                            // key -> full note
    QHash<QString, QString> m_destinos;                            // key -> recipient CNPJ
    QHash<QString, QStringList> m_manifestacoes;
    QHash<QString, qint64> m_semNovidadeDesde;                     // CNPJ -> ms of the last 137
    QList<QByteArray> m_pedidosDistribuicao, m_eventosDestinatario;
    std::deque<TPasso> m_roteiroDistribuicao;
    int m_porResposta = 50;
    struct TNotaRecebida {
        QString chave, digVal, tpAmb;
    };
    void Laco();
    void Atender(void* ssl);
    // HTTP status and body of the answer to one request.
    QByteArray Responder(const QByteArray& cabecalho, const QByteArray& requisicao, int& espera, int& http);
    QByteArray RespostaAutorizacao(void* raiz, int& espera);
    QByteArray RespostaRecibo(void* raiz, int& espera);
    QByteArray RespostaConsulta(void* raiz, int& espera);
    QByteArray RespostaEvento(void* raiz, int& espera);
    QByteArray RespostaInutilizacao(void* raiz, int& espera);
    QByteArray RespostaCadastro(void* raiz, int& espera);
    QHash<QString, std::vector<TContribuinte>> m_contribuintes;
    // A request inside cteDadosMsg (SefazCTeSimulada.cpp).
    QByteArray ResponderCTe(const QString& caminho, const QString& acao, void* corpo, int& espera, int& http);
    QByteArray RespostaCTeRecepcao(void* raiz, int& espera);
    QByteArray RespostaCTeConsulta(void* raiz, int& espera);
    QByteArray RespostaCTeEvento(void* raiz, int& espera);
    QByteArray RespostaCTeStatus(void* raiz, int& espera, int& http);
    QByteArray RespostaCTeInutilizacao(void* raiz, int& espera);
    // A request inside mdfeDadosMsg (SefazMDFeSimulada.cpp).
    QByteArray ResponderMDFe(const QString& caminho, const QString& acao, void* corpo, int& espera, int& http);
    QByteArray RespostaMDFeRecepcao(void* raiz, int& espera);
    QByteArray RespostaMDFeConsulta(void* raiz, int& espera);
    QByteArray RespostaMDFeStatus(void* raiz, int& espera, int& http);
    QByteArray RespostaMDFeNaoEncerrados(void* raiz, int& espera);
    QByteArray RespostaMDFeEvento(void* raiz, int& espera);
    QHash<QString, QString> m_mdfes, m_mdfesDigests;
    QStringList m_mdfesEncerrados, m_mdfesCancelados;
    QHash<QString, QString> m_ctes, m_ctesDigests, m_ctesCancelados;
    // The events registered, by key, type and sequence number: the authority
    // refuses the same one a second time as a duplicity (unless a scripted
    // step answers it). Read and written under m_trava.
    QSet<QString> m_eventosRegistrados;
    static QString IdDoEvento(const QString& chave, const QString& tipo, const QString& seq);
    bool EventoJaRegistrado(const QString& chave, const QString& tipo, const QString& seq) const;
    // The protNFe of a result for a note, as the script's step shapes it.
    QByteArray ProtocoloDe(const TNotaRecebida& nota, const TPasso& p);
    // The request element checked against `xsd` and its signatures: empty,
    // or "cStat motivo" of the refusal.
    QString Conferir(void* raiz, const char* xsd);
    // The note's issuer and, for an NFC-e, its QR code: empty, or "cStat motivo".
    QString ConferirNota(void* nfe);
    // An issuer's event: its key known here and its author the key's issuer; empty, or "cStat motivo".
    QString ConferirAutorDoEvento(void* raiz);
    TPasso ProximoPasso(int padrao);
    void Recusou(const QString& motivo);

    // "570 ..." etc. when this authoriser does not take the note's emission type.
    QString ConferirTipoEmissao(const QString& tpEmis, const QString& chave) const;
    QString ConferirTipoEmissaoCTe(const QString& tpEmis) const;
    // "252 ..." or "226 ..." when the request is not of this service's
    // environment or states; empty otherwise.
    QString ConferirOrigem(const QString& tpAmb, const QString& cUF) const;
    int m_ambiente = 0;
    QStringList m_codigosUF;
    QHash<QString, QString> m_denegadas;   // key -> protocol of its denial
    TPapel m_papel = TPapel::Estado;
    bool m_svcAtivada = true;
    QStringList m_epecs;
    QString m_pastaEsquemas;
    QTemporaryDir m_pastaCa;   // the CA file goes with the simulator
    QString m_arquivoCa;
    int m_socket = -1, m_porta = 0;
    void* m_ctx = nullptr;
    std::atomic<bool> m_parar{false};
    std::thread m_thread;
    std::vector<std::thread> m_atendimentos;
    mutable std::mutex m_trava;
    std::deque<TPasso> m_roteiro;
    QHash<QString, QString> m_autorizadas;
    QHash<QString, QString> m_digests;     // authorised key -> digest
    QHash<QString, QString> m_recebidas;   // key of every note received -> its digest
    QHash<QString, QString> m_canceladas;  // key -> cancellation protocol
    QHash<QString, TNotaRecebida> m_lotes; // receipt -> note waiting for its result
    QHash<QString, QString> m_cscs;
    QStringList m_requisicoes;
    std::vector<TChamada> m_chamadas;
    QString m_ultimoErro, m_ultimoQr;
    std::atomic<qint64> m_protocolo{135260000000000};
    std::atomic<qint64> m_recibo{351000000000000};
};
