#pragma once
// SOAP 1.2 over mutual TLS with the authorities' CT-e 4.00 web services
// (synchronous reception of one gzip'ed CT-e, key query, status, events,
// number voiding), their addresses, and the reader of their answers (read
// by LerXmlSeguro: no DTD, no entity, size limit).
#include "platform/fiscal/ClienteSefaz.h"

#include <QByteArray>
#include <QString>
#include <memory>

// RecepcaoOS: the CT-e OS (model 67) reception, synchronous and gzip'ed like the CT-e's.
enum class TServicoCTe { RecepcaoSinc, Consulta, StatusServico, RecepcaoEvento, Inutilizacao, RecepcaoOS };

namespace EnderecosCTe {
// Who authorises a state's CT-e: "SP", "MG", "MS", "MT", "PR" or "SVRS".
QString Autorizador(const QString& uf);
// The address of a service; `svc` "SVCRS" or "SVCSP" picks that contingency
// authoriser. Empty when the table has none.
QString Endereco(const QString& uf, int tpAmb, TServicoCTe servico, const QString& svc = {});
// Every request goes to `base` followed by the table address's path (the
// simulated authority); per authoriser ("SVCRS", "SVCSP") too. Empty restores.
void DefinirBaseDeTeste(const QString& base);
void DefinirBaseDeTesteDoAutorizador(const QString& autorizador, const QString& base);
// Homologation requests to a contingency authoriser ("SVCRS" or "SVCSP") go
// to `base` followed by the table address's path, trusting the CA of the
// local homologation (EnderecosSefaz::DefinirHomologacaoLocal): the SVC the
// program's own journey simulates on this computer. Only an https address on
// 127.0.0.1 is taken (false otherwise, and an empty base drops it);
// production requests never leave for it.
bool DefinirHomologacaoLocalDoAutorizador(const QString& autorizador, const QString& base);
QString Wsdl(TServicoCTe servico);
QString Operacao(TServicoCTe servico);
}

// One answer: the status of the request and, when it carries one, the
// CT-e's protocol (protCTe) or the event's (retEventoCTe).
struct TRespostaCTe {
    QString raiz;
    int cStat = 0;
    QString xMotivo, tpAmb;
    QDateTime dhRecbto;
    bool temProtocolo = false;
    TProtocoloSefaz protocolo;   // chNFe holds the CT-e's key
    std::vector<TRespostaSefaz::TEvento> eventos;
    QByteArray xml;
};

namespace RespostaCTe {
// Raises ErroComunicacaoSefaz when no valid answer came (not XML, a SOAP
// Fault, no result).
TRespostaCTe Ler(const QByteArray& resposta);
}

struct TConfigClienteCTe {
    QString uf;
    int tpAmb = 2;
    QString svc;   // "", "SVCRS" or "SVCSP"
    int limiteSegundos = 30;
    QString arquivoCAs;
};

class TClienteCTe {
public:
    TClienteCTe(TConfigClienteCTe config, std::shared_ptr<TCertificadoA1> certificado);
    // One signed CT-e, gzip'ed and in base64 as the synchronous reception takes it.
    TRespostaCTe Autorizar(const QByteArray& xmlCTeAssinado);
    // One signed CT-e OS (root CTeOS); the answer is a retCTeOS.
    TRespostaCTe AutorizarOS(const QByteArray& xmlCTeOSAssinado);
    TRespostaCTe ConsultarProtocolo(const QString& chave);
    TRespostaCTe StatusServico();
    TRespostaCTe EnviarEvento(const QByteArray& xmlEventoAssinado);
    TRespostaCTe Inutilizar(const QByteArray& xmlInutAssinado);
    static QByteArray Envelope(TServicoCTe servico, const QByteArray& dados);
    static QByteArray Gzip(const QByteArray& dados);
    static QByteArray Gunzip(const QByteArray& dados);

private:
    TRespostaCTe Chamar(TServicoCTe servico, const QByteArray& dados);
    TConfigClienteCTe m_config;
    std::shared_ptr<TCertificadoA1> m_certificado;
};
