#include "boletos/emissao/BoletoJaRegistrado.h"

#include "boletos/ConfigCobranca.h"
#include "boletos/RegrasBoleto.h"
#include "boletos/online/RegistroOnline.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

#include <QLocale>
#include <QStringList>

namespace {
const QString kBoleto = QStringLiteral("Boleto");

struct TLinhaDoTitulo {
    bool Existe = false;
    QString Doc;
    int NBoleto = 0;
    Decimal Valor;
    QDate Vencimento;
};

TLinhaDoTitulo LerLinha(TDados& d, int titulo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT TRIM(COALESCE(DOC, '')), COALESCE(NBOLETO, 0), VALOR, DTVENCIMENTO FROM CRECEBER "
                                          "WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = titulo;
    q.Abrir();
    TLinhaDoTitulo t;
    if (q.Vazia()) return t;
    t.Existe = true;
    t.Doc = q.Campo(0).ComoTexto();
    if (t.Doc.isEmpty()) t.Doc = QString::number(titulo);
    t.NBoleto = q.Campo(1).ComoInteiro();
    t.Valor = q.Campo(2).ComoDecimal();
    t.Vencimento = q.Campo(3).ComoData();
    return t;
}

QString Dinheiro(const Decimal& v) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.Arredondado(2).ParaDouble(), 'f', 2);
}

QString Descricao(TDados& d, int titulo) {
    const TLinhaDoTitulo t = LerLinha(d, titulo);
    QString s = QString::fromUtf8("Título %1 (boleto %2): R$ %3, vencimento %4")
                    .arg(t.Doc)
                    .arg(t.NBoleto)
                    .arg(Dinheiro(ValorDoBoleto(d, titulo, t.Valor)), t.Vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    const TRegistroGuardado g = RegistroGuardadoDoTitulo(d, titulo, t.NBoleto);
    if (g.Existe && !g.NossoNumero.isEmpty()) s += QString::fromUtf8(", Nosso Número ") + g.NossoNumero;
    return s;
}

QString Codigos(const QList<int>& titulos) {
    QStringList t;
    for (int c : titulos) t << QString::number(c);
    return t.join(QLatin1Char(','));
}
}  // namespace

TEscolhaRegistrado PerguntarBoletoJaRegistrado(TDados& d, const TConfigCobranca& c, const QList<int>& registrados, int total,
                                               const QString& modulo) {
    LogPasso(modulo, QStringLiteral("titulo com boleto ja registrado: perguntando"),
             QStringLiteral("%1 de %2 titulo(s)").arg(registrados.size()).arg(total));
    const QString banco = regras_boleto::NomeDoBanco(c.TipoCobranca);
    QString mensagem;
    if (total == 1)
        mensagem = QString::fromUtf8("Este título já tem boleto registrado no ") + banco + QLatin1Char('.');
    else if (registrados.size() == 1)
        mensagem = QString::fromUtf8("1 dos %1 títulos selecionados já tem boleto registrado no %2.").arg(total).arg(banco);
    else
        mensagem = QString::fromUtf8("%1 dos %2 títulos selecionados já têm boleto registrado no %3.")
                       .arg(registrados.size())
                       .arg(total)
                       .arg(banco);
    QStringList detalhes;
    for (int t : registrados) detalhes << Descricao(d, t);
    const int escolha = Escolher(QString::fromUtf8("Boleto já registrado"), mensagem,
                                 {QStringLiteral("Cancelar"), QStringLiteral("Boleto novo"), QString::fromUtf8("2ª via")}, detalhes,
                                 QString::fromUtf8("2ª via: sai o mesmo boleto de novo, sem falar com o banco. Boleto novo: o sistema "
                                                   "pede ao banco a baixa do boleto anterior e registra outro, com número novo."),
                                 2);
    if (escolha == 1) {
        LogInfo(modulo, QStringLiteral("boleto ja registrado: o operador pediu boleto novo"), Codigos(registrados));
        return TEscolhaRegistrado::BoletoNovo;
    }
    if (escolha == 2) {
        LogInfo(modulo, QStringLiteral("boleto ja registrado: o operador pediu a 2a via"), Codigos(registrados));
        return TEscolhaRegistrado::SegundaVia;
    }
    LogInfo(modulo, QStringLiteral("boleto ja registrado: o operador cancelou"), Codigos(registrados));
    return TEscolhaRegistrado::Cancelar;
}

QList<int> BaixarParaBoletoNovo(TDados& d, const QList<int>& registrados, const QString& modulo) {
    QList<int> novos;
    for (int titulo : registrados) {
        QString msg;
        if (BaixarBoletoOnlineDoTitulo(d, titulo, modulo, QStringLiteral("boleto novo do titulo %1").arg(titulo), msg)) {
            novos << titulo;
            continue;
        }
        const bool emitir = Confirmar(
            QString::fromUtf8("Baixa não confirmada"),
            QString::fromUtf8("O banco não confirmou a baixa do boleto anterior do documento ") + LerLinha(d, titulo).Doc +
                QLatin1Char('.'),
            LinhasDe(msg),
            QString::fromUtf8("Emitir mesmo assim registra outro boleto, com número novo. Se o anterior ainda valer no banco, o cliente "
                              "fica com duas cobranças: confira no painel do banco."),
            QStringLiteral("Emitir mesmo assim"), QString::fromUtf8("Não emitir"), true);
        if (!emitir) {
            LogInfo(modulo, QStringLiteral("boleto novo nao emitido: a baixa do anterior nao foi confirmada"),
                    QStringLiteral("titulo %1").arg(titulo));
            continue;
        }
        SubstituirBoletoSemBaixa(d, titulo, msg, modulo);
        novos << titulo;
    }
    return novos;
}

void SubstituirBoletoSemBaixa(TDados& d, int titulo, const QString& motivo, const QString& modulo) {
    const TLinhaDoTitulo t = LerLinha(d, titulo);
    if (!t.Existe) return;
    const TRegistroGuardado g = RegistroGuardadoDoTitulo(d, titulo, t.NBoleto);
    int novo = 0;
    d.GravarAtomico(QStringLiteral("boleto substituido sem a baixa"), [&] {
        TConsulta trava(d.Conexao, QStringLiteral("SELECT CODIGO FROM CRECEBER WHERE CODIGO = :C WITH LOCK"));
        trava.Param(QStringLiteral("C")) = titulo;
        trava.Abrir();
        novo = RetornoNumeroBoleto(d);
        TConsulta q(d.Conexao, QStringLiteral(
            "update CRECEBER set TIPO = 'B', NBOLETO = :NB, REGISTRO_STATUS = null, REMESSA = 'N', REMESSA_REENVIAR = 'S', "
            "ID_CBR_REMESSA_UUID = null, REGISTRO_DATA = CURRENT_TIMESTAMP, REGISTRO_HISTORICO = :HIST, "
            "REGISTRO_ID_EXTERNO = null where CODIGO = :C"));
        q.Param(QStringLiteral("NB")) = novo;
        q.Param(QStringLiteral("HIST")) =
            (QStringLiteral("Boleto %1 substituido sem a baixa confirmada. ").arg(t.NBoleto) + motivo.trimmed()).left(200);
        q.Param(QStringLiteral("C")) = titulo;
        q.Executar();
        if (g.Existe) {
            TConsulta m(d.Conexao, QStringLiteral("update BOLETO_GERENCIADOR set STATUS = 'SUBSTITUIDO' where CODIGO = :G"));
            m.Param(QStringLiteral("G")) = g.Codigo;
            m.Executar();
        }
    });
    LogAviso(modulo, QStringLiteral("Boleto novo SEM a baixa do anterior confirmada"),
             QStringLiteral("titulo %1: boleto %2 -> %3 | %4").arg(titulo).arg(t.NBoleto).arg(novo).arg(motivo.simplified()));
}
