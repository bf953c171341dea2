#pragma once
// The note as billing fills it and the provider that sends it. The billing
// sets the values; a provider writes its own layout from them, sends it and
// reads its answer back into one shape, whatever the city speaks.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class TCertificadoA1;

// One service invoice to send.
struct TNotaNFSe {
    int rps = 0;
    QString serie;
    QDateTime emissao;
    QString verAplic;
    bool homologacao = true;
    // provider (the company)
    int municipioPrestador = 0;
    QString cnpjPrestador, imPrestador, razaoPrestador;
    int opSimpNac = 1;        // 1 not in the Simples, 2 MEI, 3 ME/EPP
    int regApTribSN = 0;      // 1, 2 (national layout, Simples only); 0 none
    double pTotTribSN = 0;    // approximate taxes of the Simples, when above zero
    bool comTributos = false; // outside the Simples: the approximate federal, state and city taxes (%)
    double pTotTribFed = 0, pTotTribEst = 0, pTotTribMun = 0;
    // taker
    QString docTomador, nomeTomador, logradouroTomador, numeroTomador, bairroTomador, cepTomador;
    int municipioTomador = 0;
    // service
    int municipioPrestacao = 0;
    QString cTribNac, cTribMun, discriminacao, nbs;
    double valorServicos = 0, aliquota = 0, valorIss = 0;
    bool issRetido = false;
    double pAliq = 0;         // the ISS rate sent in the DPS; 0 leaves it out
    // IBS/CBS group (only when filled)
    bool grupoIBSCBS = false;
    QString cIndOp, cst, cClassTrib;
};

struct TErroNFSe {
    QString Codigo, Descricao;
};

// What a send brought back.
struct TRespostaNFSe {
    bool Sucesso = false;
    QList<TErroNFSe> Erros;
    QString NumeroNota, CodigoVerificacao, Link, Protocolo, ChaveNotaNacional;
    QString SituacaoLote;     // a batch consult: the batch's situation as the city gives it
    bool NotaCancelada = false;   // the note came with the city's cancellation
    QString XmlEnviado;       // the signed RPS/DPS as sent
    QString XmlNFSe;          // the official note, when one came
    QString Envelope;         // the raw answer, as received
};

// What the national issuer knows of a DPS identifier.
struct TNotaDaDPS {
    enum class Situacao { Achada, Inexistente, SemResposta } situacao = Situacao::SemResposta;
    QString chave, numero, codigoVerificacao, xml, mensagem;
};

// A note downloaded, or an event looked for, at the national issuer.
struct TConsultaNacional {
    enum class Situacao { Achada, Inexistente, SemResposta } situacao = Situacao::SemResposta;
    QString xml, mensagem;
    // The answer as it came (empty when none), whether it was JSON, and what
    // went wrong: one "code - description" line per error of the answer,
    // "HTTP: <status>" for a refusal without them, or the network's failure.
    QString envelope;
    bool json = false;
    QString erros;
};

// A municipal cancellation request (the national one goes by the key).
struct TCancelamentoNFSe {
    QString numero, codigoVerificacao, serieNota, serieRps, motivo;
    QString cnpjPrestador;
    int rps = 0, municipio = 0;
    double valor = 0;
    QDate emissao;
};

// The provider's transport of one configured company.
class IEmissorNFSe {
public:
    virtual ~IEmissorNFSe() = default;
    // Sends one note as batch `aLote`. Never raises for what the provider
    // answers: a failure of the line comes back as the error X999.
    virtual TRespostaNFSe Emitir(const TNotaNFSe& aNota, int aLote) = 0;
    // The identifier the provider gives the note's DPS/RPS.
    virtual QString IdentificadorDPS(const TNotaNFSe& aNota) const = 0;
    // The note issued for a DPS identifier, when the provider can say.
    virtual TNotaDaDPS ConsultarDPS(const QString& aIdDps) = 0;
    // The national note of a key, a cancellation event of a key (sequence 1),
    // and the cancellation's request (event 101101); the national layout only.
    virtual TConsultaNacional ConsultarNota(const QString& aChave) = 0;
    virtual TConsultaNacional ConsultarEvento(const QString& aChave, const QString& aCodigo) = 0;
    virtual TRespostaNFSe Cancelar(const QString& aChave, const QString& aMotivo, bool aHomologacao, const QString& aCnpj) = 0;

    // Municipal layouts. The note of a number (its series, the company's
    // municipal registration) or of a verification code, as the city answers
    // it (`Envelope` the raw answer, `Erros` what it refused); and the
    // cancellation of a note. A provider without them answers X999.
    virtual TRespostaNFSe ConsultarNumero(const QString& aNumero, const QString& aSerie, const QString& aIM);
    virtual TRespostaNFSe ConsultarCodigo(const QString& aCodigo);
    virtual TRespostaNFSe CancelarMunicipal(const TCancelamentoNFSe& aPedido);
    // The note of an RPS (number and series), and the batch of a protocol
    // (`SituacaoLote`, and the note once processed). `RpsDesconhecido` tells
    // an answer that says the city has no such RPS. A provider without them
    // answers X999.
    virtual TRespostaNFSe ConsultarRps(int aNumero, const QString& aSerie);
    virtual TRespostaNFSe ConsultarLote(const QString& aProtocolo);
    static bool RpsDesconhecido(const TRespostaNFSe& aResposta);
};

// The IPM layout (Atende.Net): one XML of the note posted as a form's file
// over HTTPS with the web-service user and password; the answer is the
// city's XML with its messages ("00001 - Sucesso", or the refusals) and,
// once issued, the note itself (numero_nfse, tomador, lista ...).
class TEmissorIPMNFSe : public IEmissorNFSe {
public:
    // `aBase`: the city's web-service address; `aArquivoCAs`: the CA file to
    // trust (empty: the system's).
    TEmissorIPMNFSe(QString aBase, QString aUsuario, QString aSenha, QString aArquivoCAs = {});

    TRespostaNFSe Emitir(const TNotaNFSe& aNota, int aLote) override;
    // The RPS as the city knows it: "RPS" + series + "-" + number.
    QString IdentificadorDPS(const TNotaNFSe& aNota) const override;
    TNotaDaDPS ConsultarDPS(const QString& aIdDps) override;
    TConsultaNacional ConsultarNota(const QString& aChave) override;
    TConsultaNacional ConsultarEvento(const QString& aChave, const QString& aCodigo) override;
    TRespostaNFSe Cancelar(const QString& aChave, const QString& aMotivo, bool aHomologacao, const QString& aCnpj) override;
    TRespostaNFSe ConsultarNumero(const QString& aNumero, const QString& aSerie, const QString& aIM) override;
    TRespostaNFSe ConsultarCodigo(const QString& aCodigo) override;
    TRespostaNFSe CancelarMunicipal(const TCancelamentoNFSe& aPedido) override;

    // The XML of a note as sent (UTF-8).
    static QByteArray MontarXml(const TNotaNFSe& aNota);
    // The answer read: success when the city said "00001" and refused
    // nothing; the note's number, code, link and key when it came.
    static TRespostaNFSe LerResposta(const QByteArray& aCorpo);

private:
    TRespostaNFSe Postar(const QByteArray& aXml);
    QString m_base, m_usuario, m_senha, m_arquivoCAs;
};

// The ABRASF layout in version 2.04 (ISSNet): the batch of one RPS, the RPS
// and the batch each signed with the company's certificate, sent in the SOAP
// envelope of the layout's web service (header and data as text) over mutual
// TLS; the city answers the note or, when it processes later, the batch's
// protocol. Consults by RPS and by protocol.
class TEmissorABRASFNFSe : public IEmissorNFSe {
public:
    inline static const QString kNamespace = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
    inline static const QString kNamespaceServico = QStringLiteral("http://nfse.abrasf.org.br");

    // `aCnpj`, `aIM`: the company's registrations, which every consult carries.
    TEmissorABRASFNFSe(QString aBase, std::shared_ptr<TCertificadoA1> aCertificado, QString aCnpj, QString aIM, QString aArquivoCAs = {});

    TRespostaNFSe Emitir(const TNotaNFSe& aNota, int aLote) override;
    // "RPS" + series + "-" + number, as the city knows it.
    QString IdentificadorDPS(const TNotaNFSe& aNota) const override;
    TNotaDaDPS ConsultarDPS(const QString& aIdDps) override;
    TConsultaNacional ConsultarNota(const QString& aChave) override;
    TConsultaNacional ConsultarEvento(const QString& aChave, const QString& aCodigo) override;
    TRespostaNFSe Cancelar(const QString& aChave, const QString& aMotivo, bool aHomologacao, const QString& aCnpj) override;
    TRespostaNFSe ConsultarRps(int aNumero, const QString& aSerie) override;
    TRespostaNFSe ConsultarLote(const QString& aProtocolo) override;
    // The note of a number, asked as the range of that one number (the
    // company's registration; the series is not part of it). An answer with
    // another note, or none, is no success.
    TRespostaNFSe ConsultarNumero(const QString& aNumero, const QString& aSerie, const QString& aIM) override;
    // The signed request of the note's number (code 1, an error in the issue).
    TRespostaNFSe CancelarMunicipal(const TCancelamentoNFSe& aPedido) override;

    // The signed batch of one note (its text, UTF-8), without the envelope.
    QByteArray MontarLote(const TNotaNFSe& aNota, int aLote) const;
    // An answer of the layout (the message inside the envelope's output):
    // the city's messages, the first note's number and code, the protocol
    // and the batch's situation.
    static TRespostaNFSe LerResposta(const QString& aXml);

private:
    TRespostaNFSe Chamar(const char* aOperacao, const QByteArray& aMensagem);
    QString m_base, m_im, m_arquivoCAs, m_cnpj;
    std::shared_ptr<TCertificadoA1> m_certificado;
};

// The national NFS-e standard: the DPS signed with the company's certificate,
// gzip'ed in JSON, over mutual TLS to the national issuer's REST API.
class TEmissorNacionalNFSe : public IEmissorNFSe {
public:
    // `aBase`: the API's root (".../SefinNacional"); `aArquivoCAs`: the CA
    // file to trust (empty: the system's).
    TEmissorNacionalNFSe(QString aBase, std::shared_ptr<TCertificadoA1> aCertificado, QString aArquivoCAs = {});

    TRespostaNFSe Emitir(const TNotaNFSe& aNota, int aLote) override;
    QString IdentificadorDPS(const TNotaNFSe& aNota) const override;
    TNotaDaDPS ConsultarDPS(const QString& aIdDps) override;
    TConsultaNacional ConsultarNota(const QString& aChave) override;
    TConsultaNacional ConsultarEvento(const QString& aChave, const QString& aCodigo) override;
    TRespostaNFSe Cancelar(const QString& aChave, const QString& aMotivo, bool aHomologacao, const QString& aCnpj) override;
    // The signed request of a cancellation (its text, UTF-8).
    QByteArray MontarPedidoCancelamento(const QString& aChave, const QString& aMotivo, bool aHomologacao, const QString& aCnpj) const;

    // The signed DPS of a note (its text, UTF-8).
    QByteArray MontarDPS(const TNotaNFSe& aNota) const;
    // The national access key inside an NFS-e XML (the Id "NFS" + 50 characters); empty when none.
    static QString ExtrairChaveNacional(const QString& aXml);

private:
    QString m_base, m_arquivoCAs;
    std::shared_ptr<TCertificadoA1> m_certificado;
};

// The LC116 item as the national layout writes it: its digits, a "0" in
// front when their count is odd and "01" appended when they are then 4 long
// ("7.02" gives "070201").
QString CodigoTributacaoNacional(const QString& aLC116);
