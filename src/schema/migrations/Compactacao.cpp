#include "schema/migrations/Compactacao.h"

#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "core/dialogs/Dialogo.h"

#include <QCoreApplication>

QString TCompactacao::Explicacao(const QString& dada) {
    if (!dada.trimmed().isEmpty()) return dada;
    return QStringLiteral("Compactar o banco é uma manutenção de rotina: o sistema faz uma cópia de segurança e reconstrói "
                          "o arquivo a partir dela.\n\nServe para recuperar espaço, reorganizar os índices e zerar o "
                          "contador de alterações de estrutura que o Firebird mantém por tabela — e este último é o único "
                          "motivo pelo qual uma atualização pode passar a falhar sempre no mesmo ponto.");
}

void TCompactacao::Rever() {
    using Cor = TLinhaSituacao::Cor;
    m_pre = DiagnosticarBanco(m_conexao, m_computador);
    m_situacao.clear();
    m_situacao.append({QStringLiteral("Arquivo do banco"), m_pre.Caminho});
    if (m_pre.Local)
        m_situacao.append({QStringLiteral("Servidor"), QStringLiteral("este computador"), Cor::Verde});
    else
        m_situacao.append({QStringLiteral("Servidor"), m_pre.Servidor.isEmpty() ? QStringLiteral("local") : m_pre.Servidor,
                           Cor::Vermelho});
    m_situacao.append({QStringLiteral("Tamanho"), TextoDeTamanho(m_pre.TamanhoMB)});
    m_situacao.append({QStringLiteral("Livre no disco"), TextoDeTamanho(m_pre.LivreMB)});
    if (m_pre.Conexoes > 0)
        m_situacao.append({QStringLiteral("Outros terminais"),
                           QStringLiteral("%1 conectado(s): %2").arg(m_pre.Conexoes).arg(m_pre.QuemMais), Cor::Vermelho});
    else
        m_situacao.append({QStringLiteral("Outros terminais"), QStringLiteral("nenhum — o banco está livre"), Cor::Verde});
    const int minutos = MinutosEstimados(m_pre.TamanhoMB);
    const bool demorado = minutos >= 10;
    m_situacao.append({QStringLiteral("Tempo estimado"), QStringLiteral("cerca de %1 minuto(s)").arg(minutos),
                       demorado ? Cor::Laranja : Cor::Normal});
    if (demorado)
        m_situacao.append({QString(), QStringLiteral("reserve o tempo - faça fora do horário de atendimento"), Cor::Laranja});
}

bool TCompactacao::Compactar() {
    if (!PodeCompactar()) return false;
    const bool sim = Confirmar(
        QStringLiteral("Compactar o banco"),
        QStringLiteral("O sistema vai gerar uma cópia de segurança do banco (%1) e reconstruí-lo. Deve levar cerca de %2 "
                       "minuto(s).")
            .arg(TextoDeTamanho(m_pre.TamanhoMB))
            .arg(MinutosEstimados(m_pre.TamanhoMB)),
        {QStringLiteral("O banco atual NÃO é apagado: ele fica guardado ao lado, renomeado."),
         QStringLiteral("A cópia de segurança (.fbk) fica na subpasta backup."),
         QStringLiteral("Nada é trocado antes de o banco reconstruído ser aberto e conferido."),
         QStringLiteral("Ao terminar, o sistema fecha e você abre de novo.")},
        QStringLiteral("Não desligue o computador nem feche o sistema durante a operação."), QStringLiteral("Compactar agora"),
        QStringLiteral("Agora não"));
    if (!sim) return false;
    m_rodando = true;
    m_andamento.clear();
    LogPasso(QStringLiteral("Banco"), QStringLiteral("compactacao iniciada pelo operador"), m_pre.Caminho);
    QString anterior, erro;
    const bool ok = CompactarBanco(
        m_conexao, m_pre,
        [this](const QString& msg) {
            m_andamento.append(Relogio::Agora().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + msg);
            if (QCoreApplication::instance()) QCoreApplication::processEvents();
        },
        anterior, erro);
    m_rodando = false;
    if (!ok) {
        m_andamento.append(QStringLiteral("FALHOU: ") + erro);
        MostrarErro(QStringLiteral("Não foi possível compactar"), erro);
        return false;
    }
    m_concluido = true;
    m_andamento.append(QStringLiteral("Concluído."));
    Informar(QStringLiteral("Banco compactado"),
             QStringLiteral("O banco foi reconstruído e já está no lugar. O sistema vai fechar agora — abra de novo para "
                            "continuar."),
             {QStringLiteral("O banco anterior ficou guardado em:"), anterior, QString(),
              QStringLiteral("Pode apagá-lo depois de alguns dias de uso normal, se precisar do espaço.")},
             QStringLiteral("A atualização que estava falhando vai ser aplicada na próxima abertura."));
    return true;
}
