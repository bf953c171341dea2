#include "purchases/pagar/TitulosPagar.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/Moeda.h"
#include "registers/Receber.h"
#include "registers/Travas.h"
#include "sales/devolucao/DevolucaoController.h"

namespace {
const QString kFalta = QStringLiteral("Falta preencher");
const QString kAtencao = QString::fromUtf8("Atenção");
const QString kData = QStringLiteral("dd/MM/yyyy");

bool DataAceita(const QDate& d) { return d.isValid() && d.year() >= 1900 && d.year() <= 2100; }
}  // namespace

TTituloPagar NovoTituloPagar(TDados& d) {
    TTituloPagar t;
    t.Emissao = Relogio::Agora().date();
    t.Empresa = d.idEmpresa;
    t.Valor = t.Pago = Decimal(0, 2);
    return t;
}

TTituloPagar LerTituloPagar(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT DATA, DOC, HISTORICO, FKEMPRESA, COALESCE(FKFORNECE, 0), DTVENCIMENTO, "
                                          "COALESCE(FK_PLANO, 0), VALOR, COALESCE(VLPAGO, 0), SITUACAO, COALESCE(FK_COMPRA, 0) "
                                          "FROM CPAGAR WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("O título %1 não existe mais. Atualize a lista.").arg(codigo));
    TTituloPagar t;
    t.Codigo = codigo;
    t.Emissao = q.Campo(0).ComoData();
    t.Documento = q.Campo(1).ComoTexto().trimmed();
    t.Historico = q.Campo(2).ComoTexto().trimmed();
    t.Empresa = q.Campo(3).ComoInteiro();
    t.Fornecedor = q.Campo(4).ComoInteiro();
    t.Vencimento = q.Campo(5).ComoData();
    t.Plano = q.Campo(6).ComoInteiro();
    t.Valor = q.Campo(7).ComoDecimal();
    t.Pago = q.Campo(8).ComoDecimal();
    t.Situacao = q.Campo(9).ComoTexto().trimmed();
    t.Compra = q.Campo(10).ComoInteiro();
    return t;
}

TRecusa PodeAlterarTituloPagar(const TTituloPagar& t) {
    if (t.Situacao == QLatin1String("P") || t.Situacao == QLatin1String("T"))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Não é permitido alterar contas baixadas Parcialmente ou Totalmente!"));
    return {};
}

TRecusa ConferirTituloPagar(const TTituloPagar& t) {
    if (t.Fornecedor <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Digite o FORNECEDOR!"), QStringLiteral("fornecedor"));
    if (t.Documento.trimmed().isEmpty())
        return TRecusa::Aviso(kFalta, QStringLiteral("Digite o DOCUMENTO!"), QStringLiteral("documento"));
    if (t.Plano <= 0) return TRecusa::Aviso(kFalta, QStringLiteral("Escolha o TIPO DE CONTA!"), QStringLiteral("plano"));
    if (!t.Vencimento.isValid())
        return TRecusa::Aviso(kFalta, QStringLiteral("Digite a DATA DE VENCIMENTO!"), QStringLiteral("vencimento"));
    if (t.Valor <= Decimal()) return TRecusa::Aviso(kFalta, QStringLiteral("Digite o VALOR!"), QStringLiteral("valor"));
    // Beyond these the columns or the parcels' dates overflow: a typing slip.
    if (t.Valor > Decimal::DeInteiro(999999999))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("O valor vai até 999.999.999,00."), QStringLiteral("valor"));
    if (!DataAceita(t.Vencimento) || (t.Emissao.isValid() && !DataAceita(t.Emissao)))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("As datas vão de 01/01/1900 a 31/12/2100."), QStringLiteral("vencimento"));
    if (t.Codigo == 0 && (t.Parcelas < 1 || t.Parcelas > 1000))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Nº Parcelas aceita de 1 a 1000."), QStringLiteral("parcelas"));
    if (t.Documento.trimmed().size() > 15)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("O documento aceita até 15 letras."), QStringLiteral("documento"));
    if (t.Historico.trimmed().size() > 50)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("O histórico aceita até 50 letras."), QStringLiteral("historico"));
    return {};
}

namespace {
void InserirTitulo(TDados& d, int codigo, const TTituloPagar& t, const QDate& emissao, const QDate& vencimento) {
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO CPAGAR (CODIGO, DATA, FKFORNECE, DOC, DTVENCIMENTO, HISTORICO, VALOR, DESCONTO, JUROS, VLPAGO, "
        "VL_RESTANTE, SITUACAO, FKEMPRESA, FK_PLANO, FLAG) VALUES (:CODIGO, :DATA, :FORNECEDOR, :DOC, :VENCIMENTO, "
        ":HISTORICO, :VALOR, 0, 0, 0, :VALOR, 'A', :EMPRESA, :PLANO, 'N')"));
    q.Param(QStringLiteral("CODIGO")) = codigo;
    q.Param(QStringLiteral("DATA")) = emissao;
    q.Param(QStringLiteral("FORNECEDOR")) = t.Fornecedor;
    q.Param(QStringLiteral("DOC")) = t.Documento;
    q.Param(QStringLiteral("VENCIMENTO")) = vencimento;
    q.Param(QStringLiteral("HISTORICO")) = t.Historico;
    q.Param(QStringLiteral("VALOR")) = QVariant::fromValue(t.Valor);
    q.Param(QStringLiteral("EMPRESA")) = d.idEmpresa;
    q.Param(QStringLiteral("PLANO")) = t.Plano;
    q.Executar();
}

int NovoCodigo(TDados& d) { return d.Numerador(QStringLiteral("CPAGAR"), QStringLiteral("CODIGO"), QStringLiteral("N")); }

void Corrigir(TDados& d, TTituloPagar& t) {
    // Another computer may have paid the title since it was opened.
    TravarLinha(d, QStringLiteral("CPAGAR"), t.Codigo);
    const TTituloPagar atual = LerTituloPagar(d, t.Codigo);
    if (const TRecusa r = PodeAlterarTituloPagar(atual); !r.Vazia()) throw ERecusa(r);
    if (atual.Compra > 0) {
        t.Valor = atual.Valor;
        t.Fornecedor = atual.Fornecedor;
    }
    const Decimal restante = t.Valor - atual.Pago - TDevolucaoController(d).AbatimentoDeDevolucaoCompra(t.Codigo);
    TConsulta q(d.Conexao, QStringLiteral(
        "UPDATE CPAGAR SET DATA = :DATA, DOC = :DOC, FKFORNECE = :FORNECEDOR, DTVENCIMENTO = :VENCIMENTO, "
        "FK_PLANO = :PLANO, HISTORICO = :HISTORICO, VALOR = :VALOR, VL_RESTANTE = :RESTANTE WHERE CODIGO = :CODIGO"));
    q.Param(QStringLiteral("DATA")) = t.Emissao;
    q.Param(QStringLiteral("DOC")) = t.Documento;
    q.Param(QStringLiteral("FORNECEDOR")) = t.Fornecedor;
    q.Param(QStringLiteral("VENCIMENTO")) = t.Vencimento;
    q.Param(QStringLiteral("PLANO")) = t.Plano;
    q.Param(QStringLiteral("HISTORICO")) = t.Historico;
    q.Param(QStringLiteral("VALOR")) = QVariant::fromValue(t.Valor);
    q.Param(QStringLiteral("RESTANTE")) = QVariant::fromValue(restante.Arredondado(2));
    q.Param(QStringLiteral("CODIGO")) = t.Codigo;
    q.Executar();
}
}  // namespace

TRecusa GravarTituloPagar(TDados& d, TTituloPagar& t) {
    t.Documento = t.Documento.trimmed().toUpper();
    t.Historico = t.Historico.trimmed().toUpper();
    if (const TRecusa r = ConferirTituloPagar(t); !r.Vazia()) return r;
    const bool novo = t.Codigo == 0;
    try {
        // The title and its further parcels stand or fall together.
        GravarComTrava(d, QStringLiteral("titulo a pagar"), [&] {
            if (!novo) return Corrigir(d, t);
            t.Codigo = NovoCodigo(d);
            InserirTitulo(d, t.Codigo, t, t.Emissao.isValid() ? t.Emissao : Relogio::Agora().date(), t.Vencimento);
            // The parcels share the monthly rule of the receivables' repetitions.
            for (const QDate& vencimento : VencimentosRepetidos(t.Vencimento, t.Parcelas))
                InserirTitulo(d, NovoCodigo(d), t, Relogio::Agora().date(), vencimento);
        });
    } catch (const ERecusa& r) {
        if (novo) t.Codigo = 0;
        return r.Recusa();
    } catch (...) {
        if (novo) t.Codigo = 0;
        throw;
    }
    LogInfo(QStringLiteral("Compras"), QStringLiteral("titulo a pagar gravado"),
            QStringLiteral("titulo %1 | parcelas %2").arg(t.Codigo).arg(novo ? t.Parcelas : 1));
    return {};
}

TDica DicaDoTituloPagar(const TTituloPagar& t, const QString& plano) {
    const QString valor = MoedaComMilhar(t.Valor);
    const QString vence = t.Vencimento.toString(kData);
    if (t.Valor <= Decimal())
        return {QStringLiteral("#B9770E"), QStringLiteral("Falta o valor"),
                QString::fromUtf8("Informe quanto vale este título. Com mais de uma parcela, o valor digitado é o de CADA parcela.")};
    if (t.Vencimento.isValid() && t.Emissao.isValid() && t.Vencimento < t.Emissao)
        return {QStringLiteral("#A93226"), QStringLiteral("Confira as datas"),
                QStringLiteral("O vencimento (") + vence + QString::fromUtf8(") está antes da emissão (") +
                    t.Emissao.toString(kData) +
                    QString::fromUtf8("). Se não for um título em atraso lançado agora, uma das duas datas está trocada.")};
    if (t.Plano <= 0)
        return {QStringLiteral("#2471A3"), QStringLiteral("Escolha o tipo de conta"),
                QString::fromUtf8("É por ele que a despesa entra na DRE. Sem tipo de conta o título fica gravado normalmente, mas "
                                  "FORA do resultado do período.")};
    if (t.Parcelas < 2)
        return {QStringLiteral("#148F77"), QStringLiteral("Pronto para gravar"),
                QString::fromUtf8("Um título de ") + valor + QStringLiteral(" vencendo em ") + vence +
                    QStringLiteral(", classificado como ") + plano + QStringLiteral(".")};
    const Decimal total = t.Valor * Decimal::DeInteiro(t.Parcelas);
    return {QStringLiteral("#148F77"), QString::fromUtf8("Serão gerados %1 títulos").arg(t.Parcelas),
            QStringLiteral("%1 parcelas de ").arg(t.Parcelas) + valor + QStringLiteral(" (total ") + MoedaComMilhar(total) +
                QStringLiteral("), de ") + vence + QStringLiteral(" a ") +
                t.Vencimento.addMonths(t.Parcelas - 1).toString(kData) + QStringLiteral(". Todas em ") + plano +
                QStringLiteral(".")};
}
