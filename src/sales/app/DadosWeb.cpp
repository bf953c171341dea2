#include "sales/app/DadosWeb.h"

#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"

#include <QFile>

TDadosWeb::TDadosWeb(TDados& dados) : Dados(dados) {}

QString TDadosWeb::ArquivoDaAutoridade() { return PastaDoPrograma::Arquivo(QStringLiteral("Certificados/ServidorApp.pem")); }

TParamsMySQL TDadosWeb::ParametrosDaConfiguracao(TDados& dados) {
    std::unique_ptr<TConsulta> q = dados.ConsultaDoConfirmado(
        QStringLiteral("select first 1 SERVIDOR_APP, DATABASE_APP, USUARIO_APP, SENHA_APP from CONFIG"));
    q->Abrir();
    TParamsMySQL p;
    if (q->Vazia()) return p;
    const QString area = AppForcaVendas::kArea;
    p.servidor = q->Campo(QStringLiteral("SERVIDOR_APP")).ComoTexto().trimmed();
    p.banco = LerSegredoOuVazio(q->Campo(QStringLiteral("DATABASE_APP")).ComoTexto(), QStringLiteral("DATABASE_APP"), area).trimmed();
    p.usuario = LerSegredoOuVazio(q->Campo(QStringLiteral("USUARIO_APP")).ComoTexto(), QStringLiteral("USUARIO_APP"), area).trimmed();
    p.senha = LerSegredoOuVazio(q->Campo(QStringLiteral("SENHA_APP")).ComoTexto(), QStringLiteral("SENHA_APP"), area);
    if (QFile::exists(ArquivoDaAutoridade())) p.arquivoCA = ArquivoDaAutoridade();
    return p;
}

void TDadosWeb::Reconectar() {
    ConexaoAPP.Fechar();
    const TParamsMySQL p = ParametrosDaConfiguracao(Dados);
    if (p.servidor.isEmpty())
        throw Excecao(QStringLiteral("o servidor do App Força de Vendas não está configurado (Central de Configurações, "
                                     "Sistema)"));
    try {
        ConexaoAPP.Conectar(p);
    } catch (const Excecao& e) {
        LogAviso(AppForcaVendas::kArea, QStringLiteral("conexao com o app"),
                 QStringLiteral("%1 (%2)").arg(e.Mensagem(), ConexaoAPP.ErroOriginal()));
        throw;
    }
    LogPasso(AppForcaVendas::kArea, QStringLiteral("conexao com o app"),
             p.servidor + (ConexaoAPP.Cifra().isEmpty() ? QStringLiteral(" | sem TLS") : QStringLiteral(" | TLS ") + ConexaoAPP.Cifra()) +
                 (p.arquivoCA.isEmpty() ? QStringLiteral(" | certificado do servidor NAO verificado (sem ") + ArquivoDaAutoridade() +
                                              QStringLiteral(")")
                                        : QStringLiteral(" | certificado do servidor verificado")));
}

namespace AppForcaVendas {
QString MensagemDeFalha(const std::exception& e) {
    return QStringLiteral("Erro de conexão com o banco de dados do servidor ") + MensagemDaExcecao(e);
}
}  // namespace AppForcaVendas
