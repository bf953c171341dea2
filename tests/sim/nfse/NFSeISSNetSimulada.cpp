#include "sim/nfse/NFSeISSNetSimulada.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"

#include <libxml/tree.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QXmlStreamWriter>

namespace {
const QString kNs = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
const QString kSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

struct TMensagem {
    QString codigo, texto;
};

QString Resposta(const char* raiz, const QString& miolo) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1 xmlns=\"%2\">%3</%1>").arg(QLatin1String(raiz), kNs, miolo);
}

QString Mensagens(const QList<TMensagem>& ms) {
    QString x = QStringLiteral("<ListaMensagemRetorno>");
    for (const TMensagem& m : ms)
        x += QStringLiteral("<MensagemRetorno><Codigo>%1</Codigo><Mensagem>%2</Mensagem></MensagemRetorno>")
                 .arg(m.codigo, m.texto.toHtmlEscaped());
    return x + QStringLiteral("</ListaMensagemRetorno>");
}

// The answer of the operation inside the service's envelope.
QByteArray Envelope(const QString& operacao, const QString& saida) {
    QByteArray texto;
    QXmlStreamWriter w(&texto);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeNamespace(kSoap, QStringLiteral("soap"));
    w.writeStartElement(kSoap, QStringLiteral("Envelope"));
    w.writeStartElement(kSoap, QStringLiteral("Body"));
    w.writeStartElement(operacao + QStringLiteral("Response"));
    w.writeDefaultNamespace(QStringLiteral("http://nfse.abrasf.org.br"));
    w.writeTextElement(QStringLiteral("outputXML"), saida);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return texto;
}

QByteArray Falha(const QString& texto) {
    return QStringLiteral("<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"%1\"><soap:Body><soap:Fault><faultcode>soap:Client</faultcode>"
                          "<faultstring>%2</faultstring></soap:Fault></soap:Body></soap:Envelope>")
        .arg(kSoap, texto.toHtmlEscaped())
        .toUtf8();
}

// The answer's root element of each operation.
const char* RaizDaResposta(const QString& operacao) {
    if (operacao == QLatin1String("RecepcionarLoteRpsSincrono")) return "EnviarLoteRpsSincronoResposta";
    if (operacao == QLatin1String("ConsultarNfsePorRps")) return "ConsultarNfseRpsResposta";
    if (operacao == QLatin1String("ConsultarLoteRps")) return "ConsultarLoteRpsResposta";
    if (operacao == QLatin1String("CancelarNfse")) return "CancelarNfseResposta";
    if (operacao == QLatin1String("ConsultarNfsePorFaixa")) return "ConsultarNfseFaixaResposta";
    return "ListaMensagemRetorno";
}

QString Texto(xmlNode* pai, const char* nome) { return pai ? TextoDe(pai, nome).trimmed() : QString(); }

QString Documento(xmlNode* cpfCnpj) {
    const QString cnpj = Texto(cpfCnpj, "Cnpj");
    return cnpj.isEmpty() ? Texto(cpfCnpj, "Cpf") : cnpj;
}
}  // namespace

TNFSeISSNetSimulada::TNFSeISSNetSimulada(QString aCnpj, QString aIM)
    : TServicoHttpsDeTeste(QStringLiteral("issnet-sim-ca.pem"), true), m_cnpj(std::move(aCnpj)), m_im(std::move(aIM)) {
    QDir().mkpath(QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse"));
    Iniciar();
}

TNFSeISSNetSimulada::~TNFSeISSNetSimulada() { Parar(); }

QString TNFSeISSNetSimulada::Base() const { return QStringLiteral("https://127.0.0.1:%1/webservicenfse204/nfse.asmx").arg(Porta()); }

QString TNFSeISSNetSimulada::ArquivoEsquema() {
    return QStringLiteral(ARERAV_FONTE_DIR "/tests/sim/nfse/abrasf/nfse-abrasf-v2-04.xsd");
}

void TNFSeISSNetSimulada::ProcessarDepois(bool sim) {
    std::lock_guard l(m_trava);
    m_depois = sim;
}

void TNFSeISSNetSimulada::Processar(bool rejeitar) {
    std::lock_guard l(m_trava);
    for (TNota& n : m_notas)
        if (!n.processada) {
            n.processada = true;
            n.rejeitada = rejeitar;
            if (rejeitar) n.numero.clear();
        }
}

void TNFSeISSNetSimulada::PerderProximaResposta() {
    std::lock_guard l(m_trava);
    m_perder = true;
}

QList<TNFSeISSNetSimulada::TNota> TNFSeISSNetSimulada::Notas() const {
    std::lock_guard l(m_trava);
    return m_notas;
}

QByteArray TNFSeISSNetSimulada::Guardar(const QString& tipo, const QByteArray& pedido, const QByteArray& resposta) {
    ++m_sequencia;
    const QString base = QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse/issnet-%1-%2-%3").arg(Porta()).arg(m_sequencia).arg(tipo);
    QFile p(base + QStringLiteral("-pedido.xml"));
    if (p.open(QIODevice::WriteOnly)) p.write(pedido);
    QFile r(base + QStringLiteral("-resposta.xml"));
    if (r.open(QIODevice::WriteOnly)) r.write(resposta);
    return resposta;
}

QByteArray TNFSeISSNetSimulada::Responder(const TPedido& p, int& http) {
    if (p.metodo != "POST") {
        http = 405;
        return Falha(QStringLiteral("Método não permitido"));
    }
    if (!p.cabecalhos.value("content-type").startsWith("text/xml")) {
        http = 415;
        return Falha(QStringLiteral("Content-Type deve ser text/xml"));
    }
    TDocXml doc;
    try {
        doc = LerXmlSeguro(p.corpo);
    } catch (const std::exception&) {
        http = 400;
        return Falha(QStringLiteral("Envelope mal formado"));
    }
    xmlNode* raiz = RaizXml(doc.get());
    xmlNode* corpo = raiz && NomeXml(raiz) == QLatin1String("Envelope") ? FilhoXml(raiz, "Body") : nullptr;
    xmlNode* op = nullptr;
    for (xmlNode* c = corpo ? corpo->children : nullptr; c && !op; c = c->next)
        if (c->type == XML_ELEMENT_NODE) op = c;
    if (!op) {
        http = 400;
        return Falha(QStringLiteral("Envelope sem operação"));
    }
    const QString operacao = NomeXml(op);
    const QByteArray acao = p.cabecalhos.value("soapaction");
    if (acao != "\"http://nfse.abrasf.org.br/" + operacao.toUtf8() + "\"") {
        http = 500;
        return Falha(QStringLiteral("SOAPAction não corresponde à operação"));
    }
    const QString cabecalho = Texto(op, "nfseCabecMsg");
    QStringList erros = EsquemaFiscal::ValidarTexto(cabecalho.toUtf8(), ArquivoEsquema());
    if (erros.isEmpty() && !cabecalho.contains(QLatin1String("<versaoDados>2.04</versaoDados>")))
        erros << QStringLiteral("versaoDados diferente de 2.04");
    const QString dados = Texto(op, "nfseDadosMsg");
    if (erros.isEmpty()) erros = EsquemaFiscal::ValidarTexto(dados.toUtf8(), ArquivoEsquema());
    const QByteArray saida =
        erros.isEmpty() ? Atender(operacao, dados)
                        : Envelope(operacao, Resposta(RaizDaResposta(operacao), Mensagens({{QStringLiteral("E160"),
                                                                                            QStringLiteral("Arquivo em desacordo com o XML "
                                                                                                           "Schema: ") +
                                                                                                erros.first()}})));
    Guardar(operacao, dados.toUtf8(), saida);
    if (m_perder) {
        m_perder = false;
        http = 502;
        return "<html><head><title>502 Bad Gateway</title></head><body>502 Bad Gateway</body></html>";
    }
    return saida;
}

QByteArray TNFSeISSNetSimulada::Atender(const QString& operacao, const QString& dados) {
    QString saida;
    if (operacao == QLatin1String("RecepcionarLoteRpsSincrono"))
        saida = QString::fromUtf8(Enviar(dados));
    else if (operacao == QLatin1String("ConsultarNfsePorRps"))
        saida = QString::fromUtf8(ConsultarRps(dados));
    else if (operacao == QLatin1String("ConsultarLoteRps"))
        saida = QString::fromUtf8(ConsultarLote(dados));
    else if (operacao == QLatin1String("ConsultarNfsePorFaixa"))
        saida = QString::fromUtf8(ConsultarFaixa(dados));
    else if (operacao == QLatin1String("CancelarNfse"))
        saida = QString::fromUtf8(Cancelar(dados));
    else
        return Falha(QStringLiteral("Operação desconhecida: ") + operacao);
    return Envelope(operacao, saida);
}

QString TNFSeISSNetSimulada::CompNfse(const TNota& n) const {
    return QStringLiteral("<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"nfse%1\"><Numero>%1</Numero><CodigoVerificacao>%2</CodigoVerificacao>"
                          "<DataEmissao>%3</DataEmissao><ValoresNfse><ValorLiquidoNfse>%4</ValorLiquidoNfse></ValoresNfse>"
                          "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>%5</Numero>"
                          "<Serie>%6</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico>"
                          "</DeclaracaoPrestacaoServico></InfNfse></Nfse>%7</CompNfse>")
        .arg(n.numero, n.codigo, QDate::currentDate().toString(Qt::ISODate), n.valor, n.rps, n.serie,
             n.cancelada ? QStringLiteral("<NfseCancelamento><Confirmacao Id=\"conf%1\"><DataHora>%2</DataHora></Confirmacao>"
                                          "</NfseCancelamento>")
                               .arg(n.numero, QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T10:00:00"))
                         : QString());
}

QByteArray TNFSeISSNetSimulada::Enviar(const QString& dados) {
    const char* raiz = "EnviarLoteRpsSincronoResposta";
    TDocXml doc = LerXmlSeguro(dados.toUtf8());
    QString erro;
    if (!AssinaturaXml::Verificar(doc.get(), &erro) || !BuscarXml(RaizXml(doc.get()), "Signature"))
        return Resposta(raiz, Mensagens({{QStringLiteral("E500"), QStringLiteral("Assinatura digital inválida: ") + erro}})).toUtf8();
    xmlNode* lote = BuscarXml(RaizXml(doc.get()), "LoteRps");
    xmlNode* inf = BuscarXml(lote, "InfDeclaracaoPrestacaoServico");
    // Both the RPS and the batch carry a signature of their own.
    int assinaturas = 0;
    for (xmlNode* c = RaizXml(doc.get())->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && NomeXml(c) == QLatin1String("Signature")) ++assinaturas;
    for (xmlNode* c = inf->parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && NomeXml(c) == QLatin1String("Signature")) ++assinaturas;
    if (assinaturas != 2)
        return Resposta(raiz, Mensagens({{QStringLiteral("E501"), QStringLiteral("O RPS e o lote devem ser assinados.")}})).toUtf8();
    xmlNode* prestLote = FilhoXml(lote, "Prestador");
    xmlNode* prestRps = FilhoXml(inf, "Prestador");
    QList<TMensagem> ms;
    for (xmlNode* pr : {prestLote, prestRps}) {
        if (Documento(FilhoXml(pr, "CpfCnpj")) != m_cnpj)
            ms << TMensagem{QStringLiteral("E45"), QStringLiteral("CNPJ do prestador não cadastrado no município.")};
        else if (Texto(pr, "InscricaoMunicipal") != m_im)
            ms << TMensagem{QStringLiteral("E46"), QStringLiteral("Inscrição Municipal do prestador não confere com o cadastro.")};
    }
    xmlNode* ident = BuscarXml(inf, "IdentificacaoRps");
    const QString rps = Texto(ident, "Numero"), serie = Texto(ident, "Serie");
    for (const TNota& n : m_notas)
        if (n.rps == rps && n.serie == serie && !n.rejeitada)
            ms << TMensagem{QStringLiteral("E10"), QStringLiteral("RPS já informado.")};
    if (!ms.isEmpty()) return Resposta(raiz, Mensagens({ms.first()})).toUtf8();
    TNota n;
    n.rps = rps;
    n.serie = serie;
    n.protocolo = QString::number(++m_protocolo);
    n.numero = QString::number(m_notas.size() + 31);
    n.codigo = QStringLiteral("AB%1CD").arg(n.numero.toInt() * 7919 % 100000, 5, 10, QLatin1Char('0'));
    n.tomador = Documento(BuscarXml(FilhoXml(inf, "TomadorServico"), "CpfCnpj"));
    n.item = Texto(BuscarXml(inf, "Servico"), "ItemListaServico");
    n.valor = Texto(BuscarXml(inf, "Valores"), "ValorServicos");
    n.lote = dados;
    n.processada = !m_depois;
    m_notas << n;
    const QString recebido = QStringLiteral("<NumeroLote>%1</NumeroLote><DataRecebimento>%2</DataRecebimento><Protocolo>%3</Protocolo>")
                                 .arg(Texto(lote, "NumeroLote"), QDateTime::currentDateTime().toString(Qt::ISODate), n.protocolo);
    if (!n.processada) return Resposta(raiz, recebido).toUtf8();
    return Resposta(raiz, recebido + QStringLiteral("<ListaNfse>") + CompNfse(n) + QStringLiteral("</ListaNfse>")).toUtf8();
}

QByteArray TNFSeISSNetSimulada::ConsultarRps(const QString& dados) {
    const char* raiz = "ConsultarNfseRpsResposta";
    TDocXml doc = LerXmlSeguro(dados.toUtf8());
    xmlNode* r = RaizXml(doc.get());
    if (Documento(BuscarXml(FilhoXml(r, "Prestador"), "CpfCnpj")) != m_cnpj || Texto(FilhoXml(r, "Prestador"), "InscricaoMunicipal") != m_im)
        return Resposta(raiz, Mensagens({{QStringLiteral("E45"), QStringLiteral("Prestador não confere com o certificado.")}})).toUtf8();
    xmlNode* ident = FilhoXml(r, "IdentificacaoRps");
    for (const TNota& n : m_notas) {
        if (n.rps != Texto(ident, "Numero") || n.serie != Texto(ident, "Serie")) continue;
        if (!n.processada)
            return Resposta(raiz, Mensagens({{QStringLiteral("E178"), QStringLiteral("O lote deste RPS ainda está em processamento.")}})).toUtf8();
        if (n.rejeitada) continue;
        return Resposta(raiz, CompNfse(n)).toUtf8();
    }
    return Resposta(raiz, Mensagens({{QStringLiteral("E4"), QStringLiteral("Esse RPS não foi enviado para a nossa base de dados.")}})).toUtf8();
}

QByteArray TNFSeISSNetSimulada::ConsultarLote(const QString& dados) {
    const char* raiz = "ConsultarLoteRpsResposta";
    TDocXml doc = LerXmlSeguro(dados.toUtf8());
    xmlNode* r = RaizXml(doc.get());
    if (Documento(BuscarXml(FilhoXml(r, "Prestador"), "CpfCnpj")) != m_cnpj)
        return Resposta(raiz, Mensagens({{QStringLiteral("E45"), QStringLiteral("Prestador não confere com o certificado.")}})).toUtf8();
    const QString protocolo = Texto(r, "Protocolo");
    for (const TNota& n : m_notas) {
        if (n.protocolo != protocolo) continue;
        if (!n.processada) return Resposta(raiz, QStringLiteral("<Situacao>2</Situacao>")).toUtf8();
        if (n.rejeitada)
            return Resposta(raiz, QStringLiteral("<Situacao>3</Situacao>") +
                                      Mensagens({{QStringLiteral("E35"), QStringLiteral("Código de tributação do município inválido.")}}))
                .toUtf8();
        return Resposta(raiz, QStringLiteral("<Situacao>4</Situacao><ListaNfse>") + CompNfse(n) + QStringLiteral("</ListaNfse>")).toUtf8();
    }
    return Resposta(raiz, Mensagens({{QStringLiteral("E86"), QStringLiteral("Número do protocolo informado não existe.")}})).toUtf8();
}

// The notes of a range of numbers (the final one defaults to the first),
// only the company's own; none is the city's refusal.
QByteArray TNFSeISSNetSimulada::ConsultarFaixa(const QString& dados) {
    const char* raiz = "ConsultarNfseFaixaResposta";
    TDocXml doc = LerXmlSeguro(dados.toUtf8());
    xmlNode* r = RaizXml(doc.get());
    if (Documento(BuscarXml(FilhoXml(r, "Prestador"), "CpfCnpj")) != m_cnpj || Texto(FilhoXml(r, "Prestador"), "InscricaoMunicipal") != m_im)
        return Resposta(raiz, Mensagens({{QStringLiteral("E45"), QStringLiteral("Prestador não confere com o certificado.")}})).toUtf8();
    xmlNode* faixa = FilhoXml(r, "Faixa");
    const qlonglong inicial = Texto(faixa, "NumeroNfseInicial").toLongLong();
    const QString final = Texto(faixa, "NumeroNfseFinal");
    const qlonglong ate = final.isEmpty() ? inicial : final.toLongLong();
    if (ate < inicial)
        return Resposta(raiz, Mensagens({{QStringLiteral("E83"), QStringLiteral("Número final da faixa menor que o inicial.")}})).toUtf8();
    QString lista;
    for (const TNota& n : m_notas)
        if (!n.numero.isEmpty() && n.numero.toLongLong() >= inicial && n.numero.toLongLong() <= ate) lista += CompNfse(n);
    if (lista.isEmpty())
        return Resposta(raiz, Mensagens({{QStringLiteral("E81"), QStringLiteral("Nenhuma NFS-e encontrada para a faixa informada.")}})).toUtf8();
    return Resposta(raiz, QStringLiteral("<ListaNfse>") + lista + QStringLiteral("</ListaNfse>")).toUtf8();
}

QByteArray TNFSeISSNetSimulada::Cancelar(const QString& dados) {
    const char* raiz = "CancelarNfseResposta";
    TDocXml doc = LerXmlSeguro(dados.toUtf8());
    QString erro;
    if (!BuscarXml(RaizXml(doc.get()), "Signature") || !AssinaturaXml::Verificar(doc.get(), &erro))
        return Resposta(raiz, Mensagens({{QStringLiteral("E500"), QStringLiteral("Assinatura digital inválida: ") + erro}})).toUtf8();
    xmlNode* ident = BuscarXml(RaizXml(doc.get()), "IdentificacaoNfse");
    if (Documento(FilhoXml(ident, "CpfCnpj")) != m_cnpj || Texto(ident, "InscricaoMunicipal") != m_im)
        return Resposta(raiz, Mensagens({{QStringLiteral("E45"), QStringLiteral("Prestador não confere com o certificado.")}})).toUtf8();
    for (TNota& n : m_notas) {
        if (n.numero.isEmpty() || n.numero != Texto(ident, "Numero")) continue;
        if (n.cancelada) return Resposta(raiz, Mensagens({{QStringLiteral("E79"), QStringLiteral("Essa NFS-e já está cancelada.")}})).toUtf8();
        n.cancelada = true;
        return Resposta(raiz, QStringLiteral("<RetCancelamento><NfseCancelamento><Confirmacao Id=\"conf%1\"><DataHora>%2</DataHora>"
                                             "</Confirmacao></NfseCancelamento></RetCancelamento>")
                                  .arg(n.numero, QDateTime::currentDateTime().toString(Qt::ISODate)))
            .toUtf8();
    }
    return Resposta(raiz, Mensagens({{QStringLiteral("E78"), QStringLiteral("NFS-e não encontrada.")}})).toUtf8();
}
