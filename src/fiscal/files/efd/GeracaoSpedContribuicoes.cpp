#include "fiscal/files/efd/GeracaoSpedContribuicoes.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/files/CabecalhoSped.h"
#include "fiscal/files/DadosSped.h"
#include "fiscal/files/RegrasSped.h"
#include "fiscal/files/SpedConfig.h"
#include "fiscal/files/efd/GeracaoEfdContribuicoes.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {
const QString kLog = QStringLiteral("sped_contrib_diag.log");

int CrtDaEmpresa(TDados& d, int empresa)
{
    TConsulta q(d.Conexao, QStringLiteral("SELECT CRT FROM EMPRESA WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(empresa);
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}

// The month of every establishment of the CNPJ root into the run's header,
// each document tagged with its establishment by the stagers.
void ImportarDados(TDados& dados, const TPedidoSpedFiscal& p, int sped, bool simples,
                   const GeracaoSpedFiscal::TRegistro& registrar)
{
    const QList<int> estabelecimentos = TSpedConfig::ListaEstabelecimentos(dados, p.Empresa);
    const int n = int(estabelecimentos.size());
    if (n > 1)
        registrar(QStringLiteral("Detectados %1 estabelecimentos (matriz+filiais)").arg(n));
    for (int i = 0; i < n; ++i) {
        const int e = estabelecimentos.at(i);
        if (n > 1)
            registrar(QStringLiteral("--- Estabelecimento %1/%2 (cod %3) ---").arg(i + 1).arg(n).arg(e));
        TDadosSped stager(dados, sped, e, p.Inicio, p.Fim, simples, p.PastaDoPrograma);
        GeracaoSpedFiscal::ImportarDocumentos(stager, registrar);
    }
}

TResultadoSpedFiscal Dispensa(const QString& titulo, const QString& mensagem)
{
    TResultadoSpedFiscal r;
    r.Titulo = titulo;
    r.Mensagem = mensagem;
    return r;
}
}

namespace GeracaoSpedContribuicoes {
QString ConferirRecibo(const QString& bruto)
{
    const QString recibo = bruto.trimmed();
    if (recibo.isEmpty())
        return QStringLiteral("Digite o número do recibo do sped declarado anteriomente!");
    bool valido = recibo.size() <= 41;
    for (QChar c : recibo)
        valido = valido && c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-'));
    return valido ? QString()
                  : QStringLiteral("O número do recibo tem até 41 caracteres: letras, números, pontos e hífens.");
}

TResultadoSpedFiscal Gerar(TDados& dados, const TPedidoSpedFiscal& p, const GeracaoSpedFiscal::TRegistro& registrarNaTela)
{
    if (p.Substituto) {
        const QString recusa = ConferirRecibo(p.Recibo);
        if (!recusa.isEmpty())
            return Dispensa(QStringLiteral("Falta preencher"), recusa);
    }
    QFile::remove(QDir(p.PastaDoPrograma).filePath(QStringLiteral("Sped/") + kLog));
    auto registrar = [&](const QString& texto) {
        const QString linha = Relogio::Agora().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ") + texto;
        if (registrarNaTela)
            registrarNaTela(linha);
        TDadosSped::RegistrarDiagnostico(p.PastaDoPrograma, QStringLiteral("  ") + texto, kLog);
    };
    registrar(QStringLiteral("Consultando dados..."));
    const TLinhaSpedConfig config = TSpedConfig::Ler(dados, p.Empresa);
    const int crt = CrtDaEmpresa(dados, p.Empresa);
    const TSpedRegime regime = TSpedConfig::ObterRegimeComCRT(config, crt);
    registrar(QStringLiteral("Regime detectado: ") + TSpedConfig::DescricaoRegime(regime));
    if (regime != TSpedConfig::ObterRegime(config))
        registrar(QStringLiteral("AVISO: SPED_CONFIG diz \"") + TSpedConfig::DescricaoRegime(TSpedConfig::ObterRegime(config))
                  + QStringLiteral("\" - cadastro desatualizado. EMPRESA.CRT prevaleceu."));
    if (crt == 1 || crt == 2)
        return Dispensa(QStringLiteral("SPED Contribuições dispensado"),
                        QStringLiteral("Empresa cadastrada como SIMPLES NACIONAL (EMPRESA.CRT=%1).\r\r"
                                       "O Simples Nacional e DISPENSADO da entrega da EFD-Contribuições (IN RFB 1.252/2012).\r\r"
                                       "Se a empresa NAO e Simples, ajuste em CADASTROS > EMPRESA, campo \"Regime Tributario\" "
                                       "para NORMAL.").arg(crt));
    if (crt == 4)
        return Dispensa(QStringLiteral("MEI dispensado"),
                        QStringLiteral("Empresa cadastrada como MEI (EMPRESA.CRT=4).\r\rO MEI e DISPENSADO da entrega da "
                                       "EFD-Contribuições e da EFD ICMS/IPI."));
    TResultadoSpedFiscal r;
    if (TCabecalhoSped::Localizar(dados, p.Empresa, p.Inicio, p.Fim) > 0
        && !Confirmar(QStringLiteral("Sped Fiscal"),
                      QStringLiteral("O SPED CONTRIBUIÇÕES deste mês já foi gerado!\rDeseja gerar o SPED CONTRIBUIÇÕES novamente?")))
        return r;
    TPedidoCabecalhoSped pc;
    pc.Arquivo = TArquivoSped::Contribuicoes;
    pc.Empresa = p.Empresa;
    pc.Inicio = p.Inicio;
    pc.Fim = p.Fim;
    pc.Contador = p.Contador;
    pc.Usuario = p.Usuario;
    pc.Substituto = p.Substituto;
    pc.SemMovimento = p.SemMovimento;
    pc.Recibo = p.Substituto ? p.Recibo.trimmed() : QString();
    std::unique_ptr<TCabecalhoSped> cabecalho;
    try {
        cabecalho = std::make_unique<TCabecalhoSped>(dados, pc);
    } catch (const ESpedEmUso&) {
        return Dispensa(QStringLiteral("Sped Contribuições"), ESpedEmUso::Mensagem());
    }
    registrar(QStringLiteral("Limpando dados anteriores..."));
    // The inventory and the card totals belong to the SPED Fiscal.
    cabecalho->ApagaRegistro(false);
    if (!p.SemMovimento) {
        ImportarDados(dados, p, cabecalho->Codigo(), regime == TSpedRegime::srSimplesNacional, registrar);
        if (!GeracaoSpedFiscal::PreValidar(dados, p, cabecalho->Codigo(), QStringLiteral("SPED Contribuições"), registrar)) {
            registrar(QStringLiteral("Geração cancelada pelo usuário (pre-validação)."));
            cabecalho->Abandonar();
            return r;
        }
    }
    registrar(QStringLiteral("Preparando dados para geração..."));
    GeracaoEfdContribuicoes::PrepararDados(dados, cabecalho->Codigo(), p.Empresa, p.Inicio);
    TPedidoEfdContribuicoes pe;
    pe.Empresa = p.Empresa;
    pe.Contador = p.Contador;
    pe.Sped = cabecalho->Codigo();
    pe.Inicio = p.Inicio;
    pe.Fim = p.Fim;
    pe.Substituto = p.Substituto;
    pe.Recibo = pc.Recibo;
    pe.SemMovimento = p.SemMovimento;
    pe.PastaDoPrograma = p.PastaDoPrograma;
    pe.Registrar = registrar;
    const TResultadoEfdContribuicoes arquivo = GeracaoEfdContribuicoes::Gerar(dados, pe);
    registrar(QStringLiteral("Salvando arquivo TXT..."));
    // The header's ICMS credit balance is the SPED Fiscal's: left as it is.
    cabecalho->Abandonar();
    registrar(QStringLiteral("SPED Contribuições finalizado com sucesso!"));
    r.Gerado = true;
    r.Caminho = arquivo.Caminho;
    return r;
}

QString NomeDoArquivo(TDados& dados, int empresa, const QDate& inicio)
{
    TConsulta q(dados.Conexao, QStringLiteral("SELECT CNPJ FROM EMPRESA WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(empresa);
    q.Abrir();
    return RegrasSped::NomeArquivoSpedContribuicoes(q.Vazia() ? QString() : q.Campo(0).ComoTexto(), inicio);
}
}
