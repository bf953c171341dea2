#include "fiscal/nfe/EnvioEmail.h"
#include "platform/fiscal/ChaveAcesso.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/StatusFiscal.h"
#include "platform/fiscal/XmlNFe.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
const QString kEmail = QStringLiteral("Email");

QString DaEmpresa(TConexao& conexao, int empresa, const char* campo) {
    TConsulta q(conexao, QStringLiteral("select %1 from EMPRESA where CODIGO = :C").arg(QLatin1String(campo)));
    q.Param(QStringLiteral("C")).ComoInteiro(empresa);
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

// The note's XML and DANFE as files of `pasta`, named after its key.
QStringList ArquivosDaNota(const QString& xml, const QString& pasta, bool a4NFe) {
    const TNFe nfe = LerXmlNFe(xml.toUtf8());
    const QString chave = nfe.infNFe.Id.mid(3);
    const QString arqXml = pasta + '/' + ChaveAcesso::NomeDeArquivo(chave, QStringLiteral("-nfe.xml"));
    QFile f(arqXml);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml.toUtf8()) < 0)
        throw Excecao(QStringLiteral("O XML da nota não pôde ser gravado para o anexo do e-mail."));
    f.close();
    TDadosImpressao d;
    d.nProt = xml.section(QStringLiteral("<nProt>"), 1, 1).section(QStringLiteral("</nProt>"), 0, 0);
    const QString arqPdf = pasta + '/' + ChaveAcesso::NomeDeArquivo(chave, QStringLiteral("-nfe.pdf"));
    if (a4NFe) Danfe::PdfDanfe(nfe, d, arqPdf);
    else Danfe::PdfDanfce(nfe, d, arqPdf);
    return {arqXml, arqPdf};
}

EnvioEmail::TGeradorDacte& GeradorDacte() {
    static EnvioEmail::TGeradorDacte g;
    return g;
}

// The CT-e's XML (and its DACTE, when the CT-e subsystem draws it) as files of
// `pasta`, named after its key.
QStringList ArquivosDoCTe(const QString& xml, const QString& pasta) {
    const TDocXml doc = LerXmlSeguro(xml.toUtf8());
    xmlNode* inf = BuscarXml(RaizXml(doc.get()), "infCte");
    const QString id = inf ? AtributoXml(inf, "Id") : QString();
    if (!id.startsWith(QLatin1String("CTe")) || id.size() != 47)
        throw Excecao(QStringLiteral("O XML enviado para a tela não é de um CT-e."));
    const QString arqXml = pasta + '/' + ChaveAcesso::NomeDeArquivo(id.mid(3), QStringLiteral("-cte.xml"));
    QFile f(arqXml);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml.toUtf8()) < 0)
        throw Excecao(QStringLiteral("O XML do CT-e não pôde ser gravado para o anexo do e-mail."));
    f.close();
    QStringList arquivos{arqXml};
    if (GeradorDacte()) {
        const QString pdf = GeradorDacte()(xml, pasta);
        if (!pdf.isEmpty()) arquivos << pdf;
    }
    return arquivos;
}

// Sends, or raises with the advice and the technical detail.
void EnviarOuFalhar(const TConfigSMTP& config, const TMensagemEmail& m, const QString& arquivoCAs, const QString& evento) {
    TContaSmtp conta = EmailSMTP::AplicarConfigSMTP(config);
    conta.arquivoCAs = arquivoCAs;
    QString erro;
    if (ClienteSmtp::Enviar(conta, m, &erro)) return;
    LogErro(kEmail, evento, erro);
    const QString conselho = EmailSMTP::ExplicarErroSMTP(erro);
    throw Excecao(conselho.isEmpty() ? erro : conselho + QStringLiteral("\r\n\r\nDetalhe técnico: ") + erro);
}
}  // namespace

namespace EnvioEmail {

void DefinirGeradorDacte(TGeradorDacte gerador) { GeradorDacte() = std::move(gerador); }

bool EnviarEmal(TConexao& conexao, int empresa, const QString& email, const QString& numero, const QString& xml,
                const QString& cliente, const QString& arquivoCAs) {
    const QString daEmpresa = DaEmpresa(conexao, empresa, "EMAIL").toLower();
    if (daEmpresa.isEmpty()) return false;
    QTemporaryDir pasta;
    TMensagemEmail m;
    const TConfigSMTP config = EmailSMTP::LerConfigSMTP(conexao, empresa);
    m.remetente = config.Usuario;
    m.nomeRemetente = cliente;
    m.para << (email.trimmed().isEmpty() ? daEmpresa : email.trimmed().toLower());
    if (!m.para.contains(daEmpresa)) m.para << daEmpresa;
    m.assunto = QStringLiteral("NFE-") + cliente;
    m.corpo = QStringLiteral("SEGUE EM ANEXO XML e DANFE NFE nº ") + numero;
    m.confirmarLeitura = true;
    m.anexos = ArquivosDaNota(xml, pasta.path(), true);
    const StatusFiscal::TEtapa etapa(QStringLiteral("Enviando Email ..."));
    EnviarOuFalhar(config, m, arquivoCAs, QStringLiteral("envio da NF-e"));
    LogInfo(kEmail, QStringLiteral("NF-e enviada"), QStringLiteral("nota %1 para %2").arg(numero, m.para.join(", ")));
    return true;
}

TResultadoEmail Enviar(TConexao& conexao, int empresa, const TPedidoEmail& p,
                       const std::function<void(const QString&, int)>& passo, const QString& arquivoCAs) {
    TResultadoEmail r;
    auto falta = [&](const char* campo, const char* texto) {
        r.situacao = TResultadoEmail::Situacao::Falta;
        r.campo = QString::fromLatin1(campo);
        r.titulo = QStringLiteral("Falta preencher");
        r.texto = QString::fromUtf8(texto);
        return r;
    };
    if (p.email.trimmed().isEmpty()) return falta("email", "Informe o Email!");
    if (p.assunto.trimmed().isEmpty()) return falta("assunto", "Informe o Assunto!");
    if (p.mensagem.trimmed().isEmpty()) return falta("mensagem", "Informe a Mensagem!");
    if (!p.anexaArquivo && !p.notaFiscal && !p.cte) {
        r.situacao = TResultadoEmail::Situacao::NadaEnviado;
        r.titulo = QStringLiteral("Atenção");
        r.texto = QStringLiteral("Nada foi enviado: a tela não recebeu documento nem anexo.");
        return r;
    }
    auto avisar = [&](const char* texto, int posicao) {
        if (passo) passo(QString::fromUtf8(texto), posicao);
    };
    try {
        avisar("Enviar Email: Iniciando processo de envio.", 0);
        const TConfigSMTP config = EmailSMTP::LerConfigSMTP(conexao, empresa);
        TMensagemEmail base;
        base.remetente = config.Usuario;
        base.nomeRemetente = p.nomeRemetente;
        base.para << p.email.trimmed().toLower();
        base.assunto = p.assunto;
        base.html = true;
        avisar("Enviar Email: Configurando o cabeçalho do e-mail.", 10);
        QTemporaryDir pasta;
        if (p.anexaArquivo) {
            TMensagemEmail m = base;
            m.corpo = QStringLiteral("Enviado P/ ") + DaEmpresa(conexao, empresa, "RAZAO") + QStringLiteral("<br>") +
                      p.mensagem.toHtmlEscaped();
            m.anexos = p.anexos;
            avisar("Enviar Email: Enviando dados.", 60);
            EnviarOuFalhar(config, m, arquivoCAs, QStringLiteral("envio manual"));
        }
        if (p.notaFiscal) {
            TMensagemEmail m = base;
            m.corpo = p.mensagem.toHtmlEscaped();
            m.anexos = ArquivosDaNota(p.xmlNota, pasta.path(), p.tipo == QLatin1String("NFE"));
            avisar("Enviar Email: Enviando dados.", 80);
            const StatusFiscal::TEtapa etapa(QStringLiteral("Enviando Email ..."));
            EnviarOuFalhar(config, m, arquivoCAs, QStringLiteral("envio manual"));
        }
        if (p.cte) {
            TMensagemEmail m = base;
            m.corpo = p.mensagem.toHtmlEscaped();
            m.anexos = ArquivosDoCTe(p.xmlCTe, pasta.path());
            avisar("Enviar Email: Enviando dados.", 90);
            const StatusFiscal::TEtapa etapa(QStringLiteral("Enviando Email ..."));
            EnviarOuFalhar(config, m, arquivoCAs, QStringLiteral("envio manual"));
        }
        avisar("Enviar Email", 100);
        r.situacao = TResultadoEmail::Situacao::Enviado;
        r.titulo = QStringLiteral("Pronto");
        r.texto = QStringLiteral("E-mail Enviado com Sucesso!");
    } catch (const std::exception& e) {
        r.situacao = TResultadoEmail::Situacao::Erro;
        r.titulo = QStringLiteral("Envio de e-mail");
        r.texto = MensagemDaExcecao(e);
    }
    return r;
}
}  // namespace EnvioEmail
