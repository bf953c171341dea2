#include "fiscal/files/efd/GeracaoSpedFiscal.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/files/CabecalhoSped.h"
#include "fiscal/files/DadosSped.h"
#include "fiscal/files/RegrasSped.h"
#include "fiscal/files/SpedConfig.h"
#include "fiscal/files/efd/GeracaoEfdIcms.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {
int CrtDaEmpresa(TDados& d, int empresa)
{
    TConsulta q(d.Conexao, QStringLiteral("SELECT CRT FROM EMPRESA WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(empresa);
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}
}

namespace GeracaoSpedFiscal {
void ImportarDocumentos(TDadosSped& stager, const TRegistro& registrar)
{
    registrar(QStringLiteral("Importando participantes..."));
    stager.ImportaParticipante();
    registrar(QStringLiteral("Importando unidades..."));
    stager.ImportaUNidade(QStringLiteral("F"));
    // The products of the sales too: every C170 names an item of block 0.
    registrar(QStringLiteral("Importando produtos..."));
    stager.ImportaProduto(QStringLiteral("F"));
    registrar(QStringLiteral("Importando notas de entrada (compras)..."));
    stager.ImportaEntradaCompra();
    registrar(QStringLiteral("Importando notas de entrada (NFe)..."));
    stager.ImportaEntradaNFe();
    registrar(QStringLiteral("Importando notas de saída (NFCe)..."));
    stager.ImportaSaidaNCFe();
    registrar(QStringLiteral("Importando notas de saída (NFe)..."));
    stager.ImportaSaidaNFe();
}

int MaximoDePassos(bool inventario, bool tem1601, bool semMovimento)
{
    return 21 + (inventario ? 1 : 0) + (tem1601 ? 2 : 0) - (semMovimento ? 10 : 0);
}

bool PreValidar(TDados& d, const TPedidoSpedFiscal& p, int sped, const QString& arquivo, const TRegistro& registrar)
{
    QList<TInconsistencia> pendencias;
    try {
        TSpedPreValidator validador(d.Conexao, sped, p.Empresa);
        pendencias = validador.Validar();
    } catch (const std::exception& e) {
        const QString mensagem = MensagemDaExcecao(e);
        registrar(QStringLiteral("Pre-validacao falhou: ") + mensagem);
        return Confirmar(QStringLiteral("Pré-validação falhou"),
                         QStringLiteral("A pré-validação falhou:\r") + mensagem + QStringLiteral("\r\rDeseja gerar o ") + arquivo + QStringLiteral(" mesmo assim?"),
                         {}, {}, QStringLiteral("Gerar assim mesmo"), QStringLiteral("Cancelar"));
    }
    if (pendencias.isEmpty())
        return true;
    registrar(QStringLiteral("Pre-validacao: %1 pendencia(s) detectada(s).").arg(pendencias.size()));
    return !p.MostrarPendencias || p.MostrarPendencias(pendencias);
}

TResultadoSpedFiscal Gerar(TDados& dados, const TPedidoSpedFiscal& p, const TRegistro& registrarNaTela)
{
    QFile::remove(QDir(p.PastaDoPrograma).filePath(QStringLiteral("Sped/sped_diag.log")));
    auto registrar = [&](const QString& texto) {
        const QString linha = Relogio::Agora().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ") + texto;
        if (registrarNaTela)
            registrarNaTela(linha);
        TDadosSped::RegistrarDiagnostico(p.PastaDoPrograma, QStringLiteral("  ") + texto);
    };
    TResultadoSpedFiscal r;
    if (p.Inventario && (!p.DataInventario.isValid() || p.DataInventario.year() < 2008 || p.DataInventario > p.Fim)) {
        r.Titulo = QStringLiteral("Sped Fiscal");
        r.Mensagem = QStringLiteral("A data do inventário deve ser válida e não pode passar do fim do período.");
        return r;
    }
    registrar(QStringLiteral("Consultando dados..."));
    const TLinhaSpedConfig config = TSpedConfig::Ler(dados, p.Empresa);
    const int crt = CrtDaEmpresa(dados, p.Empresa);
    const TSpedRegime regime = TSpedConfig::ObterRegimeComCRT(config, crt);
    registrar(QStringLiteral("Regime detectado: ") + TSpedConfig::DescricaoRegime(regime));
    if (regime != TSpedConfig::ObterRegime(config))
        registrar(QStringLiteral("AVISO: SPED_CONFIG diz \"") + TSpedConfig::DescricaoRegime(TSpedConfig::ObterRegime(config))
                  + QStringLiteral("\" - cadastro desatualizado. EMPRESA.CRT prevaleceu."));
    if (crt == 4) {
        r.Titulo = QStringLiteral("MEI dispensado");
        r.Mensagem = QStringLiteral("Empresa cadastrada como MEI (EMPRESA.CRT=4).\r\rO MEI e DISPENSADO da entrega da EFD ICMS/IPI (SPED Fiscal).");
        return r;
    }
    registrar(QStringLiteral("Inserindo cabeçalho do SPED..."));
    TPedidoCabecalhoSped pc;
    pc.Arquivo = TArquivoSped::Fiscal;
    pc.Empresa = p.Empresa;
    pc.Inicio = p.Inicio;
    pc.Fim = p.Fim;
    pc.Contador = p.Contador;
    pc.Usuario = p.Usuario;
    pc.Substituto = p.Substituto;
    pc.SemMovimento = p.SemMovimento;
    if (TCabecalhoSped::Localizar(dados, p.Empresa, p.Inicio, p.Fim) > 0
        && !Confirmar(QStringLiteral("Sped Fiscal"),
                      QStringLiteral("O SPED Fiscal deste mês já foi gerado!\rDeseja gerar o SPED Fiscal novamente?")))
        return r;
    std::unique_ptr<TCabecalhoSped> cabecalho;
    try {
        cabecalho = std::make_unique<TCabecalhoSped>(dados, pc);
    } catch (const ESpedEmUso&) {
        r.Titulo = QStringLiteral("Sped Fiscal");
        r.Mensagem = ESpedEmUso::Mensagem();
        return r;
    }
    registrar(QStringLiteral("Renovando registros anteriores..."));
    cabecalho->ApagaRegistro(TSpedConfig::Apaga1601(config));
    if (!p.SemMovimento) {
        TDadosSped stager(dados, cabecalho->Codigo(), p.Empresa, p.Inicio, p.Fim,
                          regime == TSpedRegime::srSimplesNacional, p.PastaDoPrograma);
        ImportarDocumentos(stager, registrar);
        registrar(QStringLiteral("Consolidando registros C190 (totais por CST/CFOP)..."));
        stager.REGC190();
        if (p.Inventario) {
            registrar(QStringLiteral("Importando inventário (Bloco H)..."));
            stager.ImportaInventario(p.DataInventario);
        }
        if (config.IndCart.trimmed() == QLatin1String("S")) {
            registrar(QStringLiteral("Importando registro 1601 (cartões)..."));
            stager.Importa1601(config.Config1601);
        }
        if (!PreValidar(dados, p, cabecalho->Codigo(), QStringLiteral("SPED Fiscal"), registrar)) {
            // The header and the staged rows stay for the next run.
            registrar(QStringLiteral("Geração cancelada pelo usuário (pre-validação)."));
            cabecalho->Abandonar();
            return r;
        }
    }
    TPedidoEfdIcms pe;
    pe.Empresa = p.Empresa;
    pe.Contador = p.Contador;
    pe.Sped = cabecalho->Codigo();
    pe.Inicio = p.Inicio;
    pe.Fim = p.Fim;
    pe.Substituto = p.Substituto;
    pe.SemMovimento = p.SemMovimento;
    pe.Inventario = p.Inventario;
    pe.DataInventario = p.DataInventario;
    pe.MotivoInventario = p.MotivoInventario;
    pe.PastaDoPrograma = p.PastaDoPrograma;
    pe.Registrar = registrar;
    pe.Passo = registrar;
    const TResultadoEfdIcms arquivo = GeracaoEfdIcms::Gerar(dados, pe);
    cabecalho->Encerrar(arquivo.E110.VlSldCredorTransportar);
    registrar(QStringLiteral("SPED Fiscal finalizado com sucesso!"));
    r.Gerado = true;
    r.Caminho = arquivo.Caminho;
    return r;
}

QList<QPair<int, QString>> Contadores(TDados& dados)
{
    QList<QPair<int, QString>> lista;
    TConsulta q(dados.Conexao, QStringLiteral("SELECT CODIGO, NOME FROM CONTADOR ORDER BY NOME"));
    q.Abrir();
    for (; !q.Eof(); q.Proximo())
        lista << qMakePair(q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto());
    return lista;
}

QString NomeDaEmpresa(TDados& dados, int empresa)
{
    TConsulta q(dados.Conexao, QStringLiteral("SELECT FANTASIA FROM EMPRESA WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(empresa);
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto();
}

QString NomeDoArquivo(TDados& dados, int empresa, const QDate& inicio)
{
    TConsulta q(dados.Conexao, QStringLiteral("SELECT CNPJ FROM EMPRESA WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(empresa);
    q.Abrir();
    return RegrasSped::NomeArquivoSpedFiscal(q.Vazia() ? QString() : q.Campo(0).ComoTexto(), inicio);
}

QString TextoDasPendencias(const QList<TInconsistencia>& pendencias)
{
    const QString iguais(80, QLatin1Char('=')), tracos(80, QLatin1Char('-'));
    QString t;
    for (const TInconsistencia& i : pendencias) {
        t += iguais + QLatin1Char('\n');
        t += QStringLiteral("[%1] %2 - %3\n").arg(TSpedPreValidator::SeveridadeStr(i.Severidade), i.Categoria, i.Titulo);
        t += tracos + QLatin1Char('\n') + i.Descricao + QLatin1Char('\n');
        if (!i.Detalhes.trimmed().isEmpty())
            t += QStringLiteral("\nRegistros afetados:\n") + i.Detalhes + (i.Detalhes.endsWith(QLatin1Char('\n')) ? "" : "\n");
        t += QLatin1Char('\n');
    }
    t += iguais + QLatin1Char('\n') + QStringLiteral("Total: %1 pendencia(s).").arg(pendencias.size());
    return t;
}
}
