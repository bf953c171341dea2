// The DANFSE of a national NFS-e as an A4 PDF drawn by the program: issuer,
// number, access key with its bar code, the QR code of the national
// consultation, taker, service, values, and the bands of a cancelled or
// homologation note. It reads the record and the company, not the provider.
#include "services/nfse/DmNFSe.h"

#include "core/data/Formatacao.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/CodigoDeBarras.h"
#include "platform/fiscal/MatrizQrCode.h"
#include "services/os/BancoOS.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

using namespace BancoOS;

namespace {
const QString kArea = QStringLiteral("NFSe");

struct TDanfse {
    int codigo = 0, rps = 0;
    QString situacao, ambiente, numero, serie, emissao, lc116, nbs, discriminacao, chave, verificacao, motivo;
    Decimal valor, iss;
    bool retido = false;
    QString prestador, cnpjPrestador, imPrestador, enderecoPrestador, municipioPrestador;
    QString tomador, docTomador, enderecoTomador, municipioTomador;
};

QString Moeda(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2); }

// Sizes in points of the page (the painter's window is the A4 page in points).
QFont Fonte(int tamanho, bool negrito = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(tamanho);
    f.setBold(negrito);
    return f;
}

void Caixa(QPainter& p, const QRectF& r, const QString& titulo, const QString& texto, int tamanho = 9) {
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(r);
    p.setFont(Fonte(6));
    p.drawText(r.adjusted(4, 2, -4, 0), Qt::AlignLeft | Qt::AlignTop, titulo);
    p.setFont(Fonte(tamanho));
    p.drawText(r.adjusted(4, 14, -4, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto);
}

void Desenhar(QPdfWriter& pdf, const TDanfse& n, const QString& linkConsulta) {
    QPainter p(&pdf);
    p.setWindow(0, 0, 595, 842);   // points of an A4 page
    p.setViewport(0, 0, pdf.width(), pdf.height());
    const qreal x = 28, w = 539;
    p.setFont(Fonte(12, true));
    p.drawText(QRectF(x, 24, w - 110, 22), Qt::AlignLeft, QStringLiteral("DANFSE - Documento Auxiliar da NFS-e"));
    p.setFont(Fonte(9));
    p.drawText(QRectF(x, 46, w - 110, 16), Qt::AlignLeft, QStringLiteral("NFS-e n. %1   Emissão %2   RPS %3 série %4")
                                                                 .arg(n.numero, n.emissao)
                                                                 .arg(n.rps)
                                                                 .arg(n.serie));
    // The QR code of the national consultation, at the top right.
    const TMatrizQrCode qr = MatrizQrCode((linkConsulta + n.chave).toUtf8(), TNivelQrCode::M);
    if (qr.lado > 0) {
        const qreal lado = 96, m = lado / (qr.lado + 4);
        for (int l = 0; l < qr.lado; ++l)
            for (int c = 0; c < qr.lado; ++c)
                if (qr.Escuro(l, c)) p.fillRect(QRectF(x + w - lado + (c + 2) * m, 20 + (l + 2) * m, m, m), Qt::black);
    }
    Caixa(p, QRectF(x, 120, w, 34), QStringLiteral("CHAVE DE ACESSO DA NFS-e"), n.chave);
    if (n.chave.size() == 50 && EhNumero(n.chave)) CodigoDeBarras::Desenhar(p, QRectF(x + (w - 350) / 2, 158, 350, 32), n.chave);
    Caixa(p, QRectF(x, 196, w, 60), QStringLiteral("PRESTADOR DO SERVIÇO"),
          QStringLiteral("%1\nCNPJ %2   Inscrição Municipal %3\n%4 - %5")
              .arg(n.prestador, n.cnpjPrestador, n.imPrestador, n.enderecoPrestador, n.municipioPrestador));
    Caixa(p, QRectF(x, 262, w, 60), QStringLiteral("TOMADOR DO SERVIÇO"),
          QStringLiteral("%1\nCPF/CNPJ %2\n%3 - %4").arg(n.tomador, n.docTomador, n.enderecoTomador, n.municipioTomador));
    Caixa(p, QRectF(x, 328, w, 30), QStringLiteral("SERVIÇO"),
          QStringLiteral("LC 116 %1%2").arg(n.lc116, n.nbs.isEmpty() ? QString() : QStringLiteral("   NBS ") + n.nbs));
    Caixa(p, QRectF(x, 364, w, 200), QStringLiteral("DISCRIMINAÇÃO DOS SERVIÇOS"), n.discriminacao.left(2000), 8);
    const Decimal retido = n.retido ? n.iss : Decimal();
    const qreal c = w / 4;
    Caixa(p, QRectF(x, 570, c, 34), QStringLiteral("Valor do Serviço"), QStringLiteral("R$ ") + Moeda(n.valor));
    Caixa(p, QRectF(x + c, 570, c, 34), QStringLiteral("ISS"), QStringLiteral("R$ ") + Moeda(n.iss));
    Caixa(p, QRectF(x + 2 * c, 570, c, 34), QStringLiteral("ISS Retido"), QStringLiteral("R$ ") + Moeda(retido));
    Caixa(p, QRectF(x + 3 * c, 570, c, 34), QStringLiteral("Valor Líquido"), QStringLiteral("R$ ") + Moeda(n.valor - retido));
    Caixa(p, QRectF(x, 610, w, 30), QStringLiteral("CÓDIGO DE VERIFICAÇÃO"), n.verificacao);
    QString faixa;
    if (n.situacao == SituacaoNFSe::Cancelada) faixa = QStringLiteral("CANCELADA");
    else if (n.ambiente == QLatin1String("1")) faixa = QStringLiteral("SEM VALOR FISCAL");
    if (!faixa.isEmpty()) {
        p.save();
        p.translate(297, 460);
        p.rotate(-30);
        p.setPen(QColor(220, 53, 69));
        p.setFont(Fonte(48, true));
        p.drawText(QRectF(-280, -40, 560, 80), Qt::AlignCenter, faixa);
        p.restore();
        if (n.situacao == SituacaoNFSe::Cancelada) Caixa(p, QRectF(x, 646, w, 40), QStringLiteral("CANCELAMENTO"), n.motivo, 8);
    }
}
}  // namespace

bool TDmNFSe::GerarPDF(int aNfseMaster, QString& oArquivo, QString& oMsg) {
    oArquivo.clear();
    oMsg.clear();
    try {
        if (!ConfigurarEmpresa(oMsg)) return false;
        TDanfse n;
        QString xml;
        const auto ler = [&] {
            TConsulta q = Ler(d,
                              QStringLiteral("select M.CODIGO, M.NUMERO_RPS, M.SERIE_RPS, M.SITUACAO, M.AMBIENTE, M.NUMERO_NFSE, "
                                             "M.DATA_EMISSAO, M.COD_SERVICO_LC116, M.COD_NBS, M.DISCRIMINACAO, M.CHAVE_NACIONAL, "
                                             "M.CODIGO_VERIFICACAO, M.MOTIVO, M.VALOR_SERVICOS, M.VALOR_ISS, M.ISS_RETIDO, M.XML, P.RAZAO, P.CNPJ, "
                                             "P.ENDERECO, P.NUMERO, P.BAIRRO, P.MUNICIPIO, P.UF from NFSE_MASTER M left join PESSOA P on "
                                             "P.CODIGO = M.FK_CLIENTE where M.CODIGO = :C and M.FKEMPRESA = :E"),
                              {{"C", aNfseMaster}, {"E", Empresa()}});
            if (q.Vazia()) return false;
            n = TDanfse{};
            n.codigo = aNfseMaster;
            n.rps = q.Campo("NUMERO_RPS").ComoInteiro();
            n.serie = q.Campo("SERIE_RPS").ComoTexto().trimmed();
            n.situacao = q.Campo("SITUACAO").ComoTexto().trimmed();
            n.ambiente = q.Campo("AMBIENTE").ComoTexto().trimmed();
            n.numero = q.Campo("NUMERO_NFSE").ComoTexto().trimmed();
            n.emissao = q.Campo("DATA_EMISSAO").ComoData().toString(QStringLiteral("dd/MM/yyyy"));
            n.lc116 = q.Campo("COD_SERVICO_LC116").ComoTexto().trimmed();
            n.nbs = q.Campo("COD_NBS").ComoTexto().trimmed();
            n.discriminacao = q.Campo("DISCRIMINACAO").ComoTexto().trimmed();
            n.chave = q.Campo("CHAVE_NACIONAL").ComoTexto().trimmed();
            n.verificacao = q.Campo("CODIGO_VERIFICACAO").ComoTexto().trimmed();
            n.motivo = q.Campo("MOTIVO").ComoTexto().trimmed();
            n.valor = q.Campo("VALOR_SERVICOS").ComoDecimal();
            n.iss = q.Campo("VALOR_ISS").ComoDecimal();
            n.retido = q.Campo("ISS_RETIDO").ComoTexto().trimmed().toUpper() == QLatin1String("S");
            xml = q.Campo("XML").ComoTexto().trimmed();
            n.tomador = q.Campo("RAZAO").ComoTexto().trimmed();
            n.docTomador = q.Campo("CNPJ").ComoTexto().trimmed();
            n.enderecoTomador = (q.Campo("ENDERECO").ComoTexto().trimmed() + QStringLiteral(", ") + q.Campo("NUMERO").ComoTexto().trimmed() +
                                 QStringLiteral(" - ") + q.Campo("BAIRRO").ComoTexto().trimmed());
            n.municipioTomador = q.Campo("MUNICIPIO").ComoTexto().trimmed() + QLatin1Char('/') + q.Campo("UF").ComoTexto().trimmed();
            return true;
        };
        if (!ler()) {
            oMsg = QStringLiteral("NFS-e nao encontrada.");
            return false;
        }
        if (n.situacao != SituacaoNFSe::Autorizada && n.situacao != SituacaoNFSe::Cancelada && n.ambiente != QLatin1String("1")) {
            oMsg = QStringLiteral("Somente NFS-e AUTORIZADA ou CANCELADA tem DANFSE.");
            return false;
        }
        if (n.chave.isEmpty()) n.chave = GarantirChaveNacional(aNfseMaster);
        // A note without its key in production is brought in step with the
        // provider first, so the page shows the official note.
        if (n.chave.isEmpty() && !AmbienteHomologacao()) {
            QString consulta;
            if (HidratarNotaOficial(aNfseMaster, consulta, false) && !ler()) {
                oMsg = QStringLiteral("NFS-e nao encontrada.");
                return false;
            }
        }
        // Without the note's XML the page's number and code come from a fresh consult by RPS.
        if (xml.isEmpty()) {
            QString numero, codigo, consulta, xmlConsulta;
            if (!ConsultarPorRps(n.rps, n.serie, numero, codigo, consulta, xmlConsulta)) {
                oMsg = QStringLiteral("O XML gravado nao permitiu montar a DANFSE e a consulta na prefeitura falhou:") + QStringLiteral("\r\n") +
                       consulta.trimmed();
                return false;
            }
            if (numero.isEmpty()) {
                oMsg = QStringLiteral("A prefeitura nao devolveu a nota para reimpressao.");
                return false;
            }
            if (n.numero.isEmpty()) n.numero = numero;
            if (n.verificacao.isEmpty()) n.verificacao = codigo;
        }
        n.prestador = LerCampoEmpresa(QStringLiteral("RAZAO"));
        n.cnpjPrestador = LerCampoEmpresa(QStringLiteral("CNPJ"));
        n.imPrestador = LerCampoEmpresa(QStringLiteral("IM"));
        n.enderecoPrestador = LerCampoEmpresa(QStringLiteral("ENDERECO")) + QStringLiteral(", ") + LerCampoEmpresa(QStringLiteral("NUMERO")) +
                              QStringLiteral(" - ") + LerCampoEmpresa(QStringLiteral("BAIRRO"));
        n.municipioPrestador = LerCampoEmpresa(QStringLiteral("CIDADE")) + QLatin1Char('/') + LerCampoEmpresa(QStringLiteral("UF"));
        QString pasta = LerCampoParametros(QStringLiteral("PATH_PDF_NFSE"));
        if (pasta.isEmpty()) pasta = RaizNFSe() + QStringLiteral("/PDF");
        if (!QDir().mkpath(pasta)) {
            oMsg = QStringLiteral("Não foi possível criar a pasta do PDF da NFS-e: ") + pasta;
            return false;
        }
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("DANFSE_%1.pdf").arg(aNfseMaster));
        {
            QPdfWriter pdf(arquivo);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setResolution(150);
            pdf.setTitle(QStringLiteral("DANFSE %1").arg(n.numero));
            const TEnderecosNFSe& e = m_config.homologacao ? m_config.provedor->homologacao : m_config.provedor->producao;
            Desenhar(pdf, n, e.link);
        }
        if (!QFileInfo::exists(arquivo)) {
            oMsg = QStringLiteral("O PDF da NFS-e não foi gravado em ") + pasta;
            return false;
        }
        oArquivo = arquivo;
        return true;
    } catch (const std::exception& e) {
        oMsg = MensagemDaExcecao(e);
        LogErro(kArea, QStringLiteral("DANFSE em PDF"), QStringLiteral("NFSE_MASTER %1 | %2").arg(aNfseMaster).arg(oMsg));
        return false;
    }
}
