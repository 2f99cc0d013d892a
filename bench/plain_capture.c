/* Not a benchmark: the floor window_idle.py --microphone shows beside the
 * bare timer. It captures from the default input through PortAudio as the
 * tuner does (platform/audio/desktop/MicrophoneInput.cpp: blocking reads of
 * 384 frames, mono float at 14039 Hz, 40 ms of suggested latency) and does
 * nothing with the samples. */

#include <portaudio.h>
#include <stdio.h>

int main(void) {
    if (Pa_Initialize() != paNoError) return 1;
    PaStreamParameters input = {Pa_GetDefaultInputDevice(), 1, paFloat32, 0.04, NULL};
    PaStream* stream = NULL;
    PaError error = Pa_OpenStream(&stream, &input, NULL, 14039, 384, paClipOff, NULL, NULL);
    if (error == paNoError) error = Pa_StartStream(stream);
    if (error != paNoError) {
        fprintf(stderr, "plain_capture: %s\n", Pa_GetErrorText(error));
        Pa_Terminate();
        return 1;
    }
    float samples[384];
    for (;;) {
        error = Pa_ReadStream(stream, samples, 384);
        if (error != paNoError && error != paInputOverflowed) break;
    }
    fprintf(stderr, "plain_capture: %s\n", Pa_GetErrorText(error));
    Pa_CloseStream(stream);
    Pa_Terminate();
    return 1;
}
