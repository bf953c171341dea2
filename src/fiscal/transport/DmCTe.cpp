#include "fiscal/transport/DmCTe.h"

#include "core/data/Segredos.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/EsquemaFiscal.h"

namespace {
const QString kFiscal = QStringLiteral("Fiscal");

QString Texto(const TConsulta& q, const char* campo) {
    for (const QString& n : q.NomesDosCampos())
        if (n.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0) return q.Campo(n).ComoTexto().trimmed();
    return {};
}
int Inteiro(const TConsulta& q, const char* campo, int padrao = 0) {
    bool ok = false;
    const int v = Texto(q, campo).toInt(&ok);
    return ok ? v : padrao;
}

void ResponsavelTecnico(TConexao& c, int empresa, TConfiguracaoCTe& r) {
    TConsulta e(c, QStringLiteral("select RESPONSAVEL_TECNICO from EMPRESA where CODIGO = :C"));
    e.Param(QStringLiteral("C")).ComoInteiro(empresa);
    e.Abrir();
    if (e.Vazia() || e.Campo(0).ComoTexto().trimmed().toUpper() != QLatin1String("S")) return;
    TConsulta q(c, QStringLiteral("select first 1 IDCSRT, CSRT from RESPONSAVEL_TECNICO order by CODIGO"));
    q.Abrir();
    if (q.Vazia()) return;
    r.IdCSRT = Inteiro(q, "IDCSRT");
    const QString csrt = Texto(q, "CSRT");
    r.CSRT = csrt.isEmpty() ? csrt : LerSegredo(csrt, QStringLiteral("CSRT"));
}
}  // namespace

TConfiguracaoCTe TdmCTe::ConfiguraCTe(TConexao& c, int empresa, TModeloCTe modelo) {
    LogPasso(kFiscal, QStringLiteral("Configurando o CT-e"), QStringLiteral("modelo %1").arg(static_cast<int>(modelo)));
    TConsulta q(c, QStringLiteral("select * from VENDAS_PARAMETROS where EMPRESA = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("Configure os parâmetros para emissão do CT-e!"));
    TConfiguracaoCTe r;
    r.Modelo = modelo;
    r.SSLLib = Inteiro(q, "TIPO_EMISSAO");
    r.CryptLib = Inteiro(q, "CRYPTLIB");
    r.HttpLib = Inteiro(q, "HTTPLIB");
    r.XmlSign = Inteiro(q, "XMLSIGN");
    r.SSLTipo = Inteiro(q, "SSL_TIPO");
    r.Certificado = ConfiguracaoNFe::LerConfigCertificado(c, empresa);
    r.PathEvento = Texto(q, "PATH_EVENTO_CTE");
    r.PathCTe = Texto(q, "PATH_ENVIADAS_CTE");
    r.PathSchemas = EsquemaFiscal::PastaEmUso(Texto(q, "PATH_SCHEMA_CTE"));
    r.PathInu = Texto(q, "PATH_INU_CTE");
    // The save folder is the CT-e folder (it replaces PATH_SALVAR_CTE).
    r.PathSalvar = r.PathCTe.isEmpty() ? Texto(q, "PATH_SALVAR_CTE") : r.PathCTe;
    r.PathPdf = Texto(q, "PATH_PDF_CTE");
    const QString versao = Texto(q, "VERSAO_CTE");
    if (versao != QLatin1String("2")) {
        r.VersaoForaDeVigencia = true;
        LogAviso(kFiscal, QStringLiteral("Versao do CT-e fora de vigencia"),
                 QStringLiteral("configurada: ") + versao + QStringLiteral(" - a emissao vai usar a 4.00"));
    }
    r.UF = Texto(q, "UF").toUpper();
    r.Visualizar = Texto(q, "VISUALIZAR") == QLatin1String("S");
    // AMBIENTE as the whole engine reads it: 0 production, 1 homologation,
    // anything else refused with the configuration centre's message.
    const int col = q.NomesDosCampos().indexOf(QStringLiteral("AMBIENTE"));
    r.tpAmb = ConfiguracaoNFe::AmbienteDoParametro(col >= 0 ? q.Campo(col).Valor() : QVariant());
    r.IndIEToma = Inteiro(q, "TIPO_CONTRIBUINTE_CTE");
    r.RNTRC = Texto(q, "CTE_RNTRC").toUpper();
    ResponsavelTecnico(c, empresa, r);
    r.Configurado = true;
    return r;
}

std::shared_ptr<TCertificadoA1> TdmCTe::AbrirCertificado(const TConfiguracaoCTe& c) {
    TConfiguracaoNFe n;
    n.Certificado = c.Certificado;
    return ConfiguracaoNFe::AbrirCertificado(n);
}

QString TdmCTe::TextoDoStatus(TStatusCTe s) {
    switch (s) {
    case TStatusCTe::Ocioso: return {};
    case TStatusCTe::StatusServico: return QStringLiteral("Verificando Status do servico...");
    case TStatusCTe::Enviando: return QStringLiteral("Enviando dados do CTe...");
    case TStatusCTe::Recebendo: return QStringLiteral("Recebendo dados do CTe...");
    case TStatusCTe::Consultando: return QStringLiteral("Consultando CTe...");
    case TStatusCTe::Cancelando: return QStringLiteral("Enviando cancelamento de CTe...");
    case TStatusCTe::Inutilizando: return QStringLiteral("Enviando pedido de Inutilização...");
    case TStatusCTe::Recibo: return QStringLiteral("Consultando Recibo de Lote...");
    case TStatusCTe::ConsultaCadastro: return QStringLiteral("Consultando Cadastro...");
    case TStatusCTe::Email: return QStringLiteral("Enviando Email...");
    }
    return {};
}
