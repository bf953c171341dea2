#include "registers/ServicosCadastros.h"

#include "catalog/PrecoVenda.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"

namespace {
constexpr int kMaximoNaEscolha = 8;
const QString kTitulo = QStringLiteral("Consulta de Clientes");

}  // namespace

TOpcoesEmpresa OpcoesDaEmpresa(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT FANTASIA, PESQUISA_POR_PARTE, OCULTAR_SALDO_ANTERIOR FROM EMPRESA "
                                          "WHERE CODIGO = :E"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    TOpcoesEmpresa o;
    if (q.Vazia()) return o;
    o.Fantasia = q.Campo(0).ComoTexto().trimmed();
    o.PesquisaPorParte = q.Campo(1).ComoTexto().trimmed() == QLatin1String("S");
    o.OcultarSaldoAnterior = q.Campo(2).ComoTexto().trimmed() == QLatin1String("S");
    return o;
}

TServicosCadastros& ServicosCadastros() {
    static TServicosCadastros servicos;
    return servicos;
}

QList<TClienteEscolhido> BuscarClientes(TDados& d, const QString& texto, int limite) {
    const QString t = texto.trimmed().toUpper();
    TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST %1 CODIGO, RAZAO, FANTASIA FROM PESSOA WHERE CLI = 'S' "
                                          "AND COALESCE(ATIVO, 'S') <> 'N' AND UPPER(RAZAO) %2 :T ORDER BY RAZAO")
                               .arg(limite)
                               .arg(OpcoesDaEmpresa(d).PesquisaPorParte ? QStringLiteral("CONTAINING") : QStringLiteral("STARTING WITH")));
    q.Param(QStringLiteral("T")) = t;
    q.Abrir();
    QList<TClienteEscolhido> clientes;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        clientes.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto().trimmed()});
    return clientes;
}

TClienteEscolhido ConsultarClientePorDialogo(TDados& d) {
    QString texto;
    if (!PedirTexto(kTitulo, QStringLiteral("Localize o cliente pelo nome."), QStringLiteral("Nome (ou o começo dele):"),
                    texto, 100))
        return {};
    const QList<TClienteEscolhido> clientes = BuscarClientes(d, texto, kMaximoNaEscolha + 1);
    if (clientes.isEmpty()) {
        Informar(kTitulo, QStringLiteral("Nenhum cliente encontrado com \"%1\".").arg(texto.trimmed()));
        return {};
    }
    QStringList botoes;
    for (int i = 0; i < clientes.size() && i < kMaximoNaEscolha; ++i)
        botoes << QStringLiteral("%1 - %2").arg(clientes[i].Codigo).arg(clientes[i].Razao);
    botoes << QStringLiteral("Cancelar");
    const QString mensagem = clientes.size() > kMaximoNaEscolha
                                 ? QStringLiteral("Escolha o cliente. Há mais clientes com esse nome: digite mais dele "
                                                  "para ver os outros.")
                                 : QStringLiteral("Escolha o cliente.");
    const int escolha = Escolher(kTitulo, mensagem, botoes);
    if (escolha < 0 || escolha >= botoes.size() - 1) return {};
    return clientes[escolha];
}

void InstalarServicosDeCadastros(TDados& dados) {
    TDados* d = &dados;
    ServicosVizinhos().ConsultarCliente = [d] { return ConsultarClientePorDialogo(*d); };
    // A person's price table may have changed: the sale must not keep pricing by the old one.
    ServicosCadastros().LimparCacheTabelaPreco = [] { ::LimparCacheTabelaPreco(); };
}
