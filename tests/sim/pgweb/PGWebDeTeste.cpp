// A stand-in for the card network's client library, loaded by the program at
// run time: PW_iInit, PW_iConfirmation and PW_End answer what the test's
// script file says and write every call to the test's record file.
//   script (PGWEB_TESTE_ROTEIRO): "init=<result>" and "confirmacao=<r1>,<r2>,..."
//   record (PGWEB_TESTE_REGISTRO): "init <folder>", "conf <status> <req> <ref> <nsu> <estab> <rede>", "end"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
int g_confirmacoes = 0;

std::string Linha(const char* chave) {
    const char* roteiro = std::getenv("PGWEB_TESTE_ROTEIRO");
    if (!roteiro) return {};
    std::ifstream in(roteiro);
    std::string l;
    const std::string prefixo = std::string(chave) + "=";
    while (std::getline(in, l))
        if (l.rfind(prefixo, 0) == 0) return l.substr(prefixo.size());
    return {};
}

void Registrar(const std::string& texto) {
    const char* registro = std::getenv("PGWEB_TESTE_REGISTRO");
    if (!registro) return;
    std::ofstream out(registro, std::ios::app);
    out << texto << "\n";
}

std::string Texto(const char* s) { return s ? s : ""; }
}

extern "C" {
__attribute__((visibility("default"))) short PW_iInit(const char* pasta) {
    g_confirmacoes = 0;
    Registrar("init " + Texto(pasta));
    const std::string r = Linha("init");
    return r.empty() ? 0 : short(std::atoi(r.c_str()));
}

__attribute__((visibility("default"))) short PW_iConfirmation(unsigned int status, const char* req, const char* ref, const char* nsu,
                                                             const char* estab, const char* rede) {
    std::ostringstream o;
    o << "conf " << status << " " << Texto(req) << " " << Texto(ref) << " " << Texto(nsu) << " " << Texto(estab) << " " << Texto(rede);
    Registrar(o.str());
    std::stringstream lista(Linha("confirmacao"));
    std::string item;
    std::vector<short> resultados;
    while (std::getline(lista, item, ',')) resultados.push_back(short(std::atoi(item.c_str())));
    const int i = g_confirmacoes++;
    return i < int(resultados.size()) ? resultados[i] : 0;
}

__attribute__((visibility("default"))) short PW_End() {
    Registrar("end");
    return 0;
}
}
