// The ABRASF layout (version 2.04) as the ISSNet cities speak it: the batch
// of one RPS written and signed here, carried as text in the web service's
// SOAP envelope, and the city's answer read back (its messages, the note,
// the batch's protocol and situation).
#include "services/nfse/EmissorNFSe.h"

#include "core/data/Formatacao.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/Xml.h"
#include "platform/net/PedidoHttp.h"

#include <libxml/tree.h>

#include <QUrl>
#include <QXmlStreamWriter>
#include <functional>

namespace {
const QString kCodigoSemResposta = QStringLiteral("X999");
const QString kVersao = QStringLiteral("2.04");
// The city's code for an RPS it never received.
const QString kRpsNaoRecebido = QStringLiteral("E4");

QString Valor2(double v) { return QString::number(v, 'f', 2); }

QString Digitos(const QString& t) {
    QString r;
    for (const QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}

// The LC116 item as the layout writes it: "07.02" from "7.02" or "702".
QString ItemListaServico(const QString& lc116) {
    const QString d = Digitos(lc116);
    if (d.size() < 3) return d;
    return d.left(d.size() - 2).rightJustified(2, QLatin1Char('0')) + QLatin1Char('.') + d.right(2);
}

void Elemento(QXmlStreamWriter& w, const char* nome, const QString& valor) { w.writeTextElement(QLatin1String(nome), valor); }

void CpfCnpj(QXmlStreamWriter& w, const QString& documento) {
    const QString doc = SoAlfanumericoMaiusculo(documento);
    w.writeStartElement(QStringLiteral("CpfCnpj"));
    Elemento(w, doc.size() == 11 ? "Cpf" : "Cnpj", doc);
    w.writeEndElement();
}

void Prestador(QXmlStreamWriter& w, const QString& cnpj, const QString& im) {
    w.writeStartElement(QStringLiteral("Prestador"));
    CpfCnpj(w, cnpj);
    if (!im.trimmed().isEmpty()) Elemento(w, "InscricaoMunicipal", im.trimmed());
    w.writeEndElement();
}

QByteArray Mensagem(const char* raiz, const std::function<void(QXmlStreamWriter&)>& campos) {
    QByteArray texto;
    QXmlStreamWriter w(&texto);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QLatin1String(raiz));
    w.writeDefaultNamespace(TEmissorABRASFNFSe::kNamespace);
    campos(w);
    w.writeEndElement();
    w.writeEndDocument();
    return texto;
}

void Servico(QXmlStreamWriter& w, const TNotaNFSe& n) {
    w.writeStartElement(QStringLiteral("Servico"));
    w.writeStartElement(QStringLiteral("Valores"));
    Elemento(w, "ValorServicos", Valor2(n.valorServicos));
    if (n.issRetido) Elemento(w, "ValorIss", Valor2(n.valorIss));
    if (n.aliquota > 0) Elemento(w, "Aliquota", Valor2(n.aliquota));
    w.writeEndElement();
    Elemento(w, "IssRetido", n.issRetido ? QStringLiteral("1") : QStringLiteral("2"));
    if (n.issRetido) Elemento(w, "ResponsavelRetencao", QStringLiteral("1"));
    Elemento(w, "ItemListaServico", ItemListaServico(n.cTribNac));
    if (!n.cTribMun.trimmed().isEmpty()) Elemento(w, "CodigoTributacaoMunicipio", n.cTribMun.trimmed().left(20));
    if (!Digitos(n.nbs).isEmpty()) Elemento(w, "CodigoNbs", Digitos(n.nbs));
    Elemento(w, "Discriminacao", n.discriminacao.trimmed().left(2000));
    Elemento(w, "CodigoMunicipio", QString::number(n.municipioPrestacao));
    Elemento(w, "ExigibilidadeISS", QStringLiteral("1"));
    Elemento(w, "MunicipioIncidencia", QString::number(n.municipioPrestacao));
    w.writeEndElement();
}

void Tomador(QXmlStreamWriter& w, const TNotaNFSe& n) {
    w.writeStartElement(QStringLiteral("TomadorServico"));
    w.writeStartElement(QStringLiteral("IdentificacaoTomador"));
    CpfCnpj(w, n.docTomador);
    w.writeEndElement();
    Elemento(w, "RazaoSocial", n.nomeTomador.trimmed().left(150));
    w.writeStartElement(QStringLiteral("Endereco"));
    Elemento(w, "Endereco", n.logradouroTomador.trimmed().left(255));
    Elemento(w, "Numero", n.numeroTomador.trimmed().left(60));
    Elemento(w, "Bairro", n.bairroTomador.trimmed().left(60));
    Elemento(w, "CodigoMunicipio", QString::number(n.municipioTomador));
    Elemento(w, "Cep", Digitos(n.cepTomador));
    w.writeEndElement();
    w.writeEndElement();
}

TRespostaNFSe SemResposta(const QString& descricao, const QByteArray& corpo) {
    TRespostaNFSe r;
    r.Envelope = QString::fromUtf8(corpo);
    r.Erros << TErroNFSe{kCodigoSemResposta, descricao};
    return r;
}

TRespostaNFSe NaoSuportado() {
    TRespostaNFSe r;
    r.Erros << TErroNFSe{kCodigoSemResposta, QStringLiteral("Este provedor não tem esta operação.")};
    return r;
}

QString TextoDoFilho(xmlNode* pai, const char* nome) { return pai ? TextoDe(pai, nome).trimmed() : QString(); }
}  // namespace

TRespostaNFSe IEmissorNFSe::ConsultarRps(int, const QString&) { return NaoSuportado(); }
TRespostaNFSe IEmissorNFSe::ConsultarLote(const QString&) { return NaoSuportado(); }

bool IEmissorNFSe::RpsDesconhecido(const TRespostaNFSe& aResposta) {
    if (aResposta.Sucesso || aResposta.Erros.isEmpty()) return false;
    for (const TErroNFSe& e : aResposta.Erros)
        if (e.Codigo.trimmed().compare(kRpsNaoRecebido, Qt::CaseInsensitive) != 0) return false;
    return true;
}

TEmissorABRASFNFSe::TEmissorABRASFNFSe(QString aBase, std::shared_ptr<TCertificadoA1> aCertificado, QString aCnpj, QString aIM,
                                       QString aArquivoCAs)
    : m_base(std::move(aBase)),
      m_im(std::move(aIM)),
      m_arquivoCAs(std::move(aArquivoCAs)),
      m_cnpj(SoAlfanumericoMaiusculo(aCnpj)),
      m_certificado(std::move(aCertificado)) {}

QString TEmissorABRASFNFSe::IdentificadorDPS(const TNotaNFSe& aNota) const {
    return QStringLiteral("RPS%1-%2").arg(aNota.serie.trimmed()).arg(aNota.rps);
}

QByteArray TEmissorABRASFNFSe::MontarLote(const TNotaNFSe& n, int aLote) const {
    const QString idLote = QStringLiteral("lote%1").arg(aLote);
    const QString serie = n.serie.trimmed().isEmpty() ? QStringLiteral("1") : n.serie.trimmed();
    const QString idRps = QStringLiteral("rps%1s%2").arg(n.rps).arg(Digitos(serie).isEmpty() ? QStringLiteral("1") : Digitos(serie));
    const QByteArray texto = Mensagem("EnviarLoteRpsSincronoEnvio", [&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("LoteRps"));
        w.writeAttribute(QStringLiteral("Id"), idLote);
        w.writeAttribute(QStringLiteral("versao"), kVersao);
        Elemento(w, "NumeroLote", QString::number(aLote));
        Prestador(w, n.cnpjPrestador, n.imPrestador);
        Elemento(w, "QuantidadeRps", QStringLiteral("1"));
        w.writeStartElement(QStringLiteral("ListaRps"));
        w.writeStartElement(QStringLiteral("Rps"));
        w.writeStartElement(QStringLiteral("InfDeclaracaoPrestacaoServico"));
        w.writeAttribute(QStringLiteral("Id"), idRps);
        w.writeStartElement(QStringLiteral("Rps"));
        w.writeStartElement(QStringLiteral("IdentificacaoRps"));
        Elemento(w, "Numero", QString::number(n.rps));
        Elemento(w, "Serie", serie);
        Elemento(w, "Tipo", QStringLiteral("1"));
        w.writeEndElement();
        Elemento(w, "DataEmissao", n.emissao.date().toString(Qt::ISODate));
        Elemento(w, "Status", QStringLiteral("1"));
        w.writeEndElement();
        Elemento(w, "Competencia", n.emissao.date().toString(Qt::ISODate));
        Servico(w, n);
        Prestador(w, n.cnpjPrestador, n.imPrestador);
        Tomador(w, n);
        Elemento(w, "OptanteSimplesNacional", n.opSimpNac == 1 ? QStringLiteral("2") : QStringLiteral("1"));
        Elemento(w, "IncentivoFiscal", QStringLiteral("2"));
        w.writeEndElement();   // InfDeclaracaoPrestacaoServico
        w.writeEndElement();   // Rps
        w.writeEndElement();   // ListaRps
        w.writeEndElement();   // LoteRps
    });
    TDocXml doc = LerXmlSeguro(texto);
    AssinaturaXml::Assinar(doc.get(), idRps, *m_certificado);
    AssinaturaXml::Assinar(doc.get(), idLote, *m_certificado);
    return XmlDoDocumento(doc.get());
}

TRespostaNFSe TEmissorABRASFNFSe::LerResposta(const QString& aXml) {
    TRespostaNFSe r;
    r.Envelope = aXml;
    TDocXml doc;
    try {
        doc = LerXmlSeguro(aXml.toUtf8());
    } catch (const std::exception&) {
        return SemResposta(aXml.left(4000), aXml.toUtf8());
    }
    xmlNode* raiz = RaizXml(doc.get());
    if (!raiz) return SemResposta(aXml.left(4000), aXml.toUtf8());
    for (xmlNode* lista = BuscarXml(raiz, "ListaMensagemRetorno"); lista; lista = nullptr)
        for (xmlNode* m = lista->children; m; m = m->next) {
            if (m->type != XML_ELEMENT_NODE || NomeXml(m) != QLatin1String("MensagemRetorno")) continue;
            QString descricao = TextoDoFilho(m, "Mensagem");
            const QString correcao = TextoDoFilho(m, "Correcao");
            if (!correcao.isEmpty()) descricao += QStringLiteral(" Correção: ") + correcao;
            r.Erros << TErroNFSe{TextoDoFilho(m, "Codigo"), descricao};
        }
    r.Protocolo = TextoDoFilho(raiz, "Protocolo");
    r.SituacaoLote = TextoDoFilho(raiz, "Situacao");
    if (xmlNode* inf = BuscarXml(raiz, "InfNfse")) {
        r.NumeroNota = TextoDoFilho(inf, "Numero");
        r.CodigoVerificacao = TextoDoFilho(inf, "CodigoVerificacao");
        r.XmlNFSe = aXml;
        r.NotaCancelada = BuscarXml(raiz, "NfseCancelamento") != nullptr;
    }
    r.Sucesso = r.Erros.isEmpty() && (!r.NumeroNota.isEmpty() || !r.Protocolo.isEmpty() || !r.SituacaoLote.isEmpty());
    return r;
}

TRespostaNFSe TEmissorABRASFNFSe::Chamar(const char* aOperacao, const QByteArray& aMensagem) {
    const QByteArray cabecalho = Mensagem("cabecalho", [](QXmlStreamWriter& w) {
        w.writeAttribute(QStringLiteral("versao"), kVersao);
        Elemento(w, "versaoDados", kVersao);
    });
    QByteArray envelope;
    {
        QXmlStreamWriter w(&envelope);
        w.writeStartDocument(QStringLiteral("1.0"));
        w.writeNamespace(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("soap"));
        w.writeStartElement(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("Envelope"));
        w.writeStartElement(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("Body"));
        w.writeStartElement(QLatin1String(aOperacao));
        w.writeDefaultNamespace(kNamespaceServico);
        Elemento(w, "nfseCabecMsg", QString::fromUtf8(cabecalho));
        Elemento(w, "nfseDadosMsg", QString::fromUtf8(aMensagem));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
    }
    TPedidoHttp p;
    p.Url = QUrl(m_base);
    p.Metodo = "POST";
    p.ArquivoCAs = m_arquivoCAs;
    if (m_certificado) {
        p.CertificadoPfx = m_certificado->Pkcs12();
        p.SenhaPfx = m_certificado->Senha().toUtf8();
    }
    p.SoTls12 = true;
    p.EsperaConexaoMs = 15000;
    p.EsperaLeituraMs = 30000;
    p.LimiteBytes = LimiteXmlExterno;
    p.Cabecalhos << qMakePair(QByteArray("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    p.Cabecalhos << qMakePair(QByteArray("SOAPAction"), "\"" + kNamespaceServico.toUtf8() + "/" + QByteArray(aOperacao) + "\"");
    p.Corpo = envelope;
    const TRespostaHttp h = ExecutarPedidoCurl(p);
    if (!h.Respondeu()) return SemResposta(h.ErroDeRede.isEmpty() ? QStringLiteral("O serviço não respondeu.") : h.ErroDeRede, h.Corpo);
    // The layout's answer travels as the text of the envelope's output; a
    // page, a fault or anything else means the service did not answer.
    QString saida;
    try {
        TDocXml doc = LerXmlSeguro(h.Corpo);
        xmlNode* raiz = RaizXml(doc.get());
        if (raiz && NomeXml(raiz) == QLatin1String("Envelope")) saida = TextoXml(BuscarXml(raiz, "outputXML")).trimmed();
    } catch (const std::exception&) {
    }
    if (saida.isEmpty()) return SemResposta(QString::fromUtf8(h.Corpo.left(4000)), h.Corpo);
    TRespostaNFSe r = LerResposta(saida);
    if (h.Status >= 300 && r.Erros.isEmpty()) {
        r.Sucesso = false;
        r.Erros << TErroNFSe{kCodigoSemResposta, QStringLiteral("HTTP %1").arg(h.Status)};
    }
    return r;
}

TRespostaNFSe TEmissorABRASFNFSe::Emitir(const TNotaNFSe& aNota, int aLote) {
    const QByteArray lote = MontarLote(aNota, aLote);
    TRespostaNFSe r = Chamar("RecepcionarLoteRpsSincrono", lote);
    r.XmlEnviado = QString::fromUtf8(lote);
    return r;
}

TRespostaNFSe TEmissorABRASFNFSe::ConsultarRps(int aNumero, const QString& aSerie) {
    const QString serie = aSerie.trimmed().isEmpty() ? QStringLiteral("1") : aSerie.trimmed();
    return Chamar("ConsultarNfsePorRps", Mensagem("ConsultarNfseRpsEnvio", [&](QXmlStreamWriter& w) {
                      w.writeStartElement(QStringLiteral("IdentificacaoRps"));
                      Elemento(w, "Numero", QString::number(aNumero));
                      Elemento(w, "Serie", serie);
                      Elemento(w, "Tipo", QStringLiteral("1"));
                      w.writeEndElement();
                      Prestador(w, m_cnpj, m_im);
                  }));
}

TRespostaNFSe TEmissorABRASFNFSe::ConsultarLote(const QString& aProtocolo) {
    return Chamar("ConsultarLoteRps", Mensagem("ConsultarLoteRpsEnvio", [&](QXmlStreamWriter& w) {
                      Prestador(w, m_cnpj, m_im);
                      Elemento(w, "Protocolo", aProtocolo.trimmed());
                  }));
}

TRespostaNFSe TEmissorABRASFNFSe::ConsultarNumero(const QString& aNumero, const QString&, const QString&) {
    const QString numero = Digitos(aNumero);
    if (numero.isEmpty() || numero.size() > 15 || numero != aNumero.trimmed()) {
        TRespostaNFSe r;
        r.Erros << TErroNFSe{QStringLiteral("X001"), QStringLiteral("Número de NFS-e inválido: %1").arg(aNumero.trimmed().left(20))};
        return r;
    }
    TRespostaNFSe r = Chamar("ConsultarNfsePorFaixa", Mensagem("ConsultarNfseFaixaEnvio", [&](QXmlStreamWriter& w) {
                                 Prestador(w, m_cnpj, m_im);
                                 w.writeStartElement(QStringLiteral("Faixa"));
                                 Elemento(w, "NumeroNfseInicial", numero);
                                 Elemento(w, "NumeroNfseFinal", numero);
                                 w.writeEndElement();
                                 Elemento(w, "Pagina", QStringLiteral("1"));
                             }));
    // A range of one number holds that note only; anything else is not it.
    if (r.Sucesso && r.NumeroNota.trimmed() != numero) {
        r.Sucesso = false;
        r.Erros << TErroNFSe{kCodigoSemResposta, QStringLiteral("A prefeitura não devolveu a NFS-e %1.").arg(numero)};
    }
    return r;
}

TRespostaNFSe TEmissorABRASFNFSe::CancelarMunicipal(const TCancelamentoNFSe& c) {
    const QString id = QStringLiteral("canc%1").arg(Digitos(c.numero));
    const QByteArray texto = Mensagem("CancelarNfseEnvio", [&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Pedido"));
        w.writeStartElement(QStringLiteral("InfPedidoCancelamento"));
        w.writeAttribute(QStringLiteral("Id"), id);
        w.writeStartElement(QStringLiteral("IdentificacaoNfse"));
        Elemento(w, "Numero", c.numero.trimmed());
        CpfCnpj(w, c.cnpjPrestador.isEmpty() ? m_cnpj : c.cnpjPrestador);
        if (!m_im.trimmed().isEmpty()) Elemento(w, "InscricaoMunicipal", m_im.trimmed());
        Elemento(w, "CodigoMunicipio", QString::number(c.municipio));
        w.writeEndElement();
        Elemento(w, "CodigoCancelamento", QStringLiteral("1"));
        w.writeEndElement();
        w.writeEndElement();
    });
    TDocXml doc = LerXmlSeguro(texto);
    AssinaturaXml::Assinar(doc.get(), id, *m_certificado);
    const QByteArray pedido = XmlDoDocumento(doc.get());
    TRespostaNFSe r = Chamar("CancelarNfse", pedido);
    r.XmlEnviado = QString::fromUtf8(pedido);
    // The city confirms with the cancellation itself; anything else is no confirmation.
    r.Sucesso = r.Erros.isEmpty() && r.Envelope.contains(QLatin1String("<RetCancelamento"));
    if (r.Sucesso) r.XmlNFSe = r.Envelope;
    return r;
}

// The national operations have no counterpart in this layout.
TNotaDaDPS TEmissorABRASFNFSe::ConsultarDPS(const QString&) {
    TNotaDaDPS r;
    r.mensagem = QStringLiteral("A busca da NFS-e pela DPS só existe no Padrão Nacional.");
    return r;
}

TConsultaNacional TEmissorABRASFNFSe::ConsultarNota(const QString&) {
    TConsultaNacional r;
    r.mensagem = QStringLiteral("Este provedor não tem esta operação.");
    return r;
}

TConsultaNacional TEmissorABRASFNFSe::ConsultarEvento(const QString&, const QString&) { return ConsultarNota({}); }

TRespostaNFSe TEmissorABRASFNFSe::Cancelar(const QString&, const QString&, bool, const QString&) { return NaoSuportado(); }
